#pragma once
// A pooled animal of a roaming area: it wanders, flees from hunters, and
// dies when its health is used up, going back to its pool until its spawner
// brings it back.
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damagable.h"
#include "game/core/pools.h"

namespace game {

class AnimalMovement;
class SD_DamagableCol;
class TankCalculator;

class Animal : public PooledComponent, public IDamagable {
public:
    // The body collider, listed in `damagables` while the animal lives.
    engine::Ref<engine::Collider> col;
    int maxHP = 30;
    SD_DamagableCol* damagables = nullptr;

    // A horizontal unit direction away from a danger.
    engine::Event<engine::Vector3> FleeEvent;
    // Raised on death, before DeathEvent (the spawner listens).
    engine::Event<Animal*> AnimalDeathEvent;

    AnimalMovement* movement() const { return live.movement.get(); }
    int currentHP() const { return live.currentHP; }
    bool beenDead() const { return live.beenDead; }
    bool IsLiving() const { return live.alive; }

    // Called on a template: a pooled copy at `pos`, whole, wandering in `tank`.
    Animal* Create(engine::Vector3 pos, TankCalculator* tank);
    void Initiate();

    // --- IDamagable ---
    engine::Transform* point() override { return &transform(); }
    int maxHealth() const override { return maxHP; }
    int currentHealth() const override { return live.currentHP; }
    engine::Event<IDamagable*>& DeathEvent() override { return deathEvent; }
    engine::Event<int>& TakeDamageEvent() override { return takeDamageEvent; }
    // Never raised: an animal does not heal.
    engine::Event<int>& HealEvent() override { return healEvent; }
    engine::Event<>& OnRespawnedEvent() override { return onRespawnedEvent; }
    // The knockback is not used: animals are not pushed.
    bool TakeDamage(int amount, engine::Vector3 konckback, IAttacker* hiter) override;
    void SetAsDanger(engine::Vector3 DangerPosition) override;
    void Heal(int) override {}
    IAttacker* LastHiter() const override { return live.lastHiter.get(); }

    void ObjectInitiated() override;
    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Death();

    engine::Event<IDamagable*> deathEvent;
    engine::Event<int> takeDamageEvent;
    engine::Event<int> healEvent;
    engine::Event<> onRespawnedEvent;
    struct Live {
        engine::Ref<AnimalMovement> movement;
        int currentHP = 0;
        engine::Ref<IAttacker> lastHiter;
        bool beenDead = false;
        // Between Initiate and Death: hits on a dead animal change nothing.
        bool alive = false;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
