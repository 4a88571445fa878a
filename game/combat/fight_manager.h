#pragma once
// Automatic hunting: while its character is in fight mode and can carry more,
// it picks a damageable in its weapon's range, aims and fires on a fixed
// rhythm. The shooting animation calls Fire at the right frame; the shot
// deals the weapon's damage when it touches the target. Damageables close by
// are warned every 0.2 s so that animals flee.
#include <functional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/combat/bullet_hit_data.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damagable.h"
#include "game/player/character_motor.h"

namespace game {

class AttackData;
class CharacterHP;
class CharacterLookSystem;
class Container;
class SD_DamagableCol;
class WeaponManager;

class FightManager : public engine::Component, public IAttacker {
public:
    static constexpr float kDangerCheckInterval = 0.2f;

    int enemyMask = -1;  // all layers
    // The fighter's mover; the controller on its object is used.
    engine::Ref<engine::Component> motor_mono;
    SD_DamagableCol* damagebles = nullptr;
    // Shown while the fighter can shoot.
    engine::Ref<engine::GameObject> graphics;
    engine::Ref<CharacterLookSystem> charLook;

    // A candidate must pass it too; the hunt task narrows it to one animal.
    // Kept inline: a hunter sets it each time it picks a target.
    engine::RuntimeOnly<engine::InlineFunction<bool(IDamagable*), 32>> extraCondition;

    float engageRadius() const;
    float fireRate() const;
    AttackData* hitData() const;
    engine::Vector3 muzzlePos();
    WeaponManager* weaponManager() const { return live.weaponManager.get(); }
    IDamagable* currentTarget() const { return live.currentTarget.get(); }
    bool isAttacking() const { return live.isAttacking; }
    bool isShootingActive() const { return live.isShootingActive; }
    float fireTimer() const { return live.fireTimer; }
    Container* container() const { return live.container.get(); }
    CharacterHP* host() const { return live.host.get(); }

    void Fire();
    void Activate(bool active);
    void SetWeaponManager(WeaponManager* manager);
    void OnHit(const BulletHitData& hit);

    // --- IAttacker ---
    engine::Transform* hiterTransform() override { return &transform(); }
    engine::Event<engine::Vector3, AttackData*>& AttackHitedEvent() override { return live.attackHited; }
    engine::Event<>& AttackStartEvent() override { return live.attackStart; }

    void Created() override;
    void Started() override;
    void Tick() override;
    static void Operations(engine::OperationTable& ops) {
        ops.Add("Fire", &FightManager::Fire);
        ops.Add("Activate", &FightManager::Activate);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    bool CanShoot();
    void SetGraphics(bool show);
    void SetTarget(IDamagable* t);
    void RemoveTarget();
    void DangerCheck();
    void ConnectToHost();
    void ondeath(IDamagable*);
    void onRespawn();
    engine::Animator* anim() const { return live.anim.get(); }

    struct Live {
        engine::Ref<ICharacterController> motor;
        engine::Ref<engine::Animator> anim;
        engine::Ref<IDamagable> currentTarget;
        bool isAttacking = false;
        float fireTimer = 0.f;
        float dangerCheckTimer = 0.f;
        engine::Ref<WeaponManager> weaponManager;
        engine::Event<engine::Vector3, AttackData*> attackHited;
        engine::Event<> attackStart;
        engine::Ref<CharacterHP> host;
        engine::Ref<Container> container;
        bool isShootingActive = false;
        int graphicsShown = -1;  // unknown until the first frame sets it
        std::vector<engine::Collider*> found;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
