#pragma once
// A pooled shot that flies on an arc towards a moving target point and reports
// the damageable it touches. The shooter's own colliders never stop it.
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "game/combat/bullet_hit_data.h"
#include "game/core/pools.h"

namespace game {

class SD_DamagableCol;

class Projectile : public PooledComponent {
public:
    using HitCallback = std::function<void(const BulletHitData&)>;
    using TargetFunction = std::function<engine::Vector3()>;

    float moveSpeed = 12.f;
    SD_DamagableCol* damagable = nullptr;
    // Arc height over the flight, 0..1.
    engine::AnimationCurve heightCurve;
    // The visible shot; it faces the way it flies.
    engine::Ref<engine::Transform> graphic;
    // A flight this long or longer gets the full arc.
    float maxRange = 6.f;
    // The direction of the last step, reported as the hit direction.
    engine::Vector3 moveDir{0.f};
    bool canMove = false;
    engine::Vector3 startPos{0.f};
    float timer = 0.f;
    float hitDuration = 0.f;
    float heightMultiplier = 0.f;

    // Called on a template. Colliders in shooter's hierarchy are passed through.
    Projectile* Create(engine::Vector3 startPos, TargetFunction target, HitCallback hitCall,
                       engine::Transform* shooter = nullptr);
    void DestroyProjectile();

    void Tick() override;
    void TriggerEntered(engine::Collider& other) override;
    void Disabled() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("DestroyProjectile", &Projectile::DestroyProjectile);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void StartMoving();
    bool IsShooter(const engine::Collider& col) const;

    struct Flight {
        HitCallback hitCall;
        TargetFunction target;
        engine::Ref<engine::Transform> shooter;
    };
    engine::RuntimeOnly<Flight> flight;
};

}  // namespace game
