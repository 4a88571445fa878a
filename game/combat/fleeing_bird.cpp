#include "game/combat/fleeing_bird.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"

namespace game {

void FleeingBird::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("fleeSpeed", fleeSpeed);
    v.Field("deactiveDuration", deactiveDuration);
}

void FleeingBird::ObjectInitiated() {
    live.anim = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
}

FleeingBird* FleeingBird::Create(engine::Vector3 pos) {
    const engine::Vector3 v = engine::Random::OnUnitSphere();
    const engine::Vector3 dir =
        engine::math::Normalize(engine::Vector3(v.x, std::min(std::abs(v.y), 0.5f), std::abs(v.z) - 0.1f));
    const engine::Vector3 flat(dir.x, 0.f, dir.z);
    const engine::Quaternion facing =
        engine::math::SqrMagnitude(flat) > 1e-10f ? engine::math::LookRotation(flat) : engine::kIdentity;
    auto* b = Get<FleeingBird>(nullptr, pos, facing, true);
    if (!b) return nullptr;
    if (engine::Animator* a = b->live.anim.get()) a->SetBool("Walk", true);
    b->live.fleeDir = dir;
    b->Invoke("Deactive", b->deactiveDuration);
    return b;
}

void FleeingBird::Deactive() {
    CancelInvoke("Deactive");
    gameObject()->SetActive(false);
}

void FleeingBird::PhysicsTick() {
    transform().SetPosition(transform().Position() + live.fleeDir * fleeSpeed * engine::Time::DeltaTime());
}

}  // namespace game
