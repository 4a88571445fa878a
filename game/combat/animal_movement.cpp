#include "game/combat/animal_movement.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "game/combat/animal.h"
#include "game/combat/i_damagable.h"

namespace game {

void AnimalMovement::Fields(engine::FieldVisitor& v) {
    v.Field("Graphics", Graphics);
    v.Field("MoveSpeed", MoveSpeed);
    v.Field("StopChance", StopChance);
    v.Field("RotateSpeedRange", RotateSpeedRange);
    v.Field("RandomiseDelayRange", RandomiseDelayRange);
    v.Field("XMaxAngle", XMaxAngle);
    v.Field("Tank", Tank);
}

float AnimalMovement::DirectionDelay() const {
    return engine::Random::Range(RandomiseDelayRange.x, RandomiseDelayRange.y);
}

float AnimalMovement::RandomRotateSpeed() const {
    return engine::Random::Range(RotateSpeedRange.x, RotateSpeedRange.y);
}

void AnimalMovement::Created() {
    Live& l = live;
    l.speedHash = engine::Animator::StringToHash("Speed");
    if (engine::Transform* g = Graphics.get())
        l.anim =
            engine::Ref<engine::Animator>(g->gameObject()->GetComponentInChildren<engine::Animator>(true));
    transform().SetRotation(engine::kIdentity);
    l.RotateSpeedMultiplier = 1.f;
    l.MoveDirection = transform().Forward();
    l.IsInTank = true;
    l.move = true;
    if (auto* d = GetComponent<IDamagable>()) d->DeathEvent().Add(this, &AnimalMovement::OnDeath);
    if (Animal* a = GetComponent<Animal>()) a->FleeEvent.Add(this, &AnimalMovement::OnHit);
}

void AnimalMovement::Enabled() {
    live.fleeing = false;
    live.fleeDirection = engine::Vector3(0.f);
}

void AnimalMovement::OnDeath(IDamagable*) {
    CancelInvoke();
    live.move = false;
}

void AnimalMovement::SetSpeedParam(float value) {
    if (engine::Animator* a = live.anim.get()) a->SetFloat(live.speedHash, value);
}

void AnimalMovement::SetTank(TankCalculator* tank) {
    Tank = engine::Ref<TankCalculator>(tank);
    CancelInvoke();
    if (tank) RandomiseDirection();
}

void AnimalMovement::ForceRandomise() {
    CancelInvoke("RandomiseDirection");
    RandomiseDirection();
}

void AnimalMovement::RandomiseDirection() {
    Live& l = live;
    const int r = engine::Random::Int(0, 99);
    if (r < StopChance) {
        l.move = l.fleeing;
        // A fleeing animal never stops.
        if (!l.fleeing) {
            Invoke("RandomiseDirection", DirectionDelay());
            SetSpeedParam(0.f);
            return;
        }
    } else {
        l.move = true;
    }
    FishMoveData advice;
    if (TankCalculator* t = Tank.get()) advice = t->CheckDirection(transform().Position());
    engine::Vector3 dir = advice.Direction;
    float offset = advice.AngleOffset;
    if (advice.IsInside && l.fleeing && l.fleeDirection != engine::Vector3(0.f)) {
        dir = l.fleeDirection;
        offset = 175.f;
    }
    const float spread = std::max(XMaxAngle - offset, 0.f);
    const float turn = engine::Random::Range(-spread, spread);
    const engine::Vector3 target = engine::math::Normalize(engine::math::Euler(0.f, turn, 0.f) * dir);
    if (target != engine::Vector3(0.f)) l.TargetMoveDirection = target;
    if (advice.IsInside) l.RotateSpeed = RandomRotateSpeed();
    Invoke("RandomiseDirection", (advice.IsInside ? 1.f : 0.3f) * DirectionDelay());
    SetSpeedParam(1.f);
}

void AnimalMovement::ResetRotationSpeed() {
    TankCalculator* t = Tank.get();
    if (t && !t->IsInTank(transform().Position())) {
        Invoke("ResetRotationSpeed", 1.f);
        return;
    }
    live.RotateSpeed = RandomRotateSpeed();
}

void AnimalMovement::CalmDown() {
    live.fleeing = false;
    live.fleeDirection = engine::Vector3(0.f);
}

void AnimalMovement::OnHit(engine::Vector3 dir) {
    Live& l = live;
    const bool wasFleeing = l.fleeing;
    l.fleeDirection = dir;
    l.fleeing = true;
    if (!wasFleeing) {
        CancelInvoke("RandomiseDirection");
        RandomiseDirection();
    }
    CancelInvoke("CalmDown");
    Invoke("CalmDown", 1.7f);
}

void AnimalMovement::Tick() {
    Live& l = live;
    TankCalculator* t = Tank.get();
    if (!l.move || !t) return;
    const bool inside = t->IsInTank(transform().Position());
    if (inside == l.IsInTank) return;
    l.IsInTank = inside;
    if (!inside) {
        ForceRandomise();
        // A sharper turn back in.
        l.RotateSpeed = t->EdgeToughness;
        Invoke("ResetRotationSpeed", 2.f);
    }
}

void AnimalMovement::PhysicsTick() {
    Live& l = live;
    if (!l.move) return;
    const float dt = engine::Time::DeltaTime();
    l.MoveDirection = engine::math::Slerp(l.MoveDirection, l.TargetMoveDirection,
                                          l.RotateSpeed * l.RotateSpeedMultiplier * dt);
    const float multiplier = Tank ? Tank->TankSpeedMultiplier : 1.f;
    transform().SetPosition(transform().Position() + l.MoveDirection * MoveSpeed * multiplier * dt);
    if (engine::Transform* g = Graphics.get()) {
        if (l.MoveDirection != engine::Vector3(0.f))
            g->SetRotation(engine::math::LookRotation(l.MoveDirection));
    }
}

}  // namespace game
