#include "game/combat/projectile.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "game/combat/sd_damagable_col.h"

namespace game {

void Projectile::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("moveSpeed", moveSpeed);
    v.Field("damagable", damagable);
    v.Field("heightCurve", heightCurve);
    v.Field("graphic", graphic);
    v.Field("maxRange", maxRange);
}

Projectile* Projectile::Create(engine::Vector3 start, TargetFunction target, HitCallback hitCall,
                               engine::Transform* shooter) {
    auto* inst = Get<Projectile>(nullptr, start, engine::kIdentity, false);
    if (!inst) return nullptr;
    inst->flight.hitCall = std::move(hitCall);
    inst->flight.target = std::move(target);
    inst->flight.shooter = engine::Ref<engine::Transform>(shooter);
    inst->gameObject()->SetActive(true);
    inst->StartMoving();
    return inst;
}

namespace {
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0.f;
    float len = glm::length(v);
    return len > 1e-5f ? v / len : engine::Vector3(0.f);
}
}  // namespace

void Projectile::StartMoving() {
    canMove = true;
    timer = 0.f;
    startPos = transform().Position();
    engine::Vector3 p = flight.target ? flight.target() : startPos;
    float d = glm::length(p - startPos);
    hitDuration = moveSpeed > 0.f ? d / moveSpeed : 0.f;
    heightMultiplier = maxRange > 0.f ? std::min(d / maxRange, 1.f) : 1.f;
    moveDir = Flat(p - startPos);
    if (engine::Transform* g = graphic.get(); g && glm::length(moveDir) > 0.f)
        g->SetRotation(engine::math::LookRotation(moveDir));
}

void Projectile::Tick() {
    if (!canMove) return;
    timer = std::min(timer + engine::Time::DeltaTime(), hitDuration);
    float u = hitDuration > 0.f ? timer / hitDuration : 1.f;
    engine::Vector3 p = flight.target ? flight.target() : transform().Position();
    engine::Vector3 next = startPos + (p - startPos) * std::clamp(u, 0.f, 1.f);
    next.y += heightCurve.Evaluate(u) * heightMultiplier;
    engine::Vector3 step = next - transform().Position();
    if (glm::dot(step, step) > 1e-12f) {
        if (engine::Transform* g = graphic.get())
            g->SetRotation(engine::math::LookRotation(glm::normalize(step)));
        // Knockback follows the way the shot travels, flattened so it never lifts.
        if (engine::Vector3 flat = Flat(step); glm::length(flat) > 0.f) moveDir = flat;
        transform().SetPosition(next);
    }
    if (u >= 1.f) {
        canMove = false;
        Invoke("DestroyProjectile", 0.2f);
    }
}

bool Projectile::IsShooter(const engine::Collider& col) const {
    engine::Transform* shooter = flight.shooter.get();
    if (!shooter) return false;
    const engine::Transform& t = col.transform();
    return &t == shooter || t.IsChildOf(*shooter);
}

void Projectile::TriggerEntered(engine::Collider& other) {
    if (!gameObject()->ActiveInHierarchy()) return;
    // Leaving the bow it passes through the shooter's own body and pack.
    if (IsShooter(other)) return;
    IDamagable* hit = damagable ? damagable->Find(&other) : nullptr;
    // Zones and borders are volumes, not walls: only damageables and solids stop it.
    if (!hit && other.isTrigger) return;
    if (hit && flight.hitCall) {
        BulletHitData data{hit, moveDir, transform().Position()};
        auto call = flight.hitCall;
        call(data);
    }
    DestroyProjectile();
}

void Projectile::DestroyProjectile() {
    CancelInvoke();
    canMove = false;
    if (gameObject()->ActiveSelf()) gameObject()->SetActive(false);
}

void Projectile::Disabled() {
    flight.hitCall = nullptr;
    flight.target = nullptr;
    flight.shooter.reset();
    PooledComponent::Disabled();
}

}  // namespace game
