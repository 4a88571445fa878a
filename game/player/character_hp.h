#pragma once
// The health of a character: the fight system hurts it, death stops the
// character until a respawn puts it back at its creation point.
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/physics/collider.h"
#include "game/combat/i_damagable.h"
#include "game/core/scriptable_values.h"

namespace game {

class CharacterMotor;
class SD_DamagableCol;

class CharacterHP : public engine::Component, public IDamagable {
public:
    ScriptableProperty<int> _maxHealth{false, 100, nullptr};
    // Registered as a target under this collider.
    engine::Ref<engine::Collider> col;
    SD_DamagableCol* damageableCols = nullptr;
    ScriptableEvent* playerDeathEvent = nullptr;
    // Raising it respawns the character.
    ScriptableEvent* respawnEvent = nullptr;
    engine::Ref<CharacterMotor> motor;
    int _currentHealth = 0;
    engine::Vector3 startPos{0.f};

    // --- IDamagable ---
    engine::Transform* point() override { return &transform(); }
    int maxHealth() const override { return _maxHealth.Value(); }
    int currentHealth() const override { return _currentHealth; }
    engine::Event<IDamagable*>& DeathEvent() override { return live.deathEvent; }
    engine::Event<int>& TakeDamageEvent() override { return live.takeDamageEvent; }
    engine::Event<int>& HealEvent() override { return live.healEvent; }
    engine::Event<>& OnRespawnedEvent() override { return live.respawnedEvent; }
    bool TakeDamage(int amount, engine::Vector3 knockback, IAttacker* hiters) override;
    void SetAsDanger(engine::Vector3) override {}
    void Heal(int healAmount) override;
    IAttacker* LastHiter() const override { return nullptr; }

    bool IsDead() const { return live.dead; }
    void Respawn();

    void Created() override;
    void Started() override;
    void Destroyed() override;
    static void Operations(engine::OperationTable& ops) { ops.Add("Respawn", &CharacterHP::Respawn); }
    void Fields(engine::FieldVisitor& v) override;

private:
    void Die();
    void Register();
    void Unregister();

    struct Live {
        bool dead = false;
        engine::Event<IDamagable*> deathEvent;
        engine::Event<int> takeDamageEvent;
        engine::Event<int> healEvent;
        engine::Event<> respawnedEvent;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
