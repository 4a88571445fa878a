#include "game/presentation/components/target_follower.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"

namespace game {

void TargetFollower::PhysicsTick() {
    if (!target || moveLock) return;
    const engine::Vector3 own = transform().Position();
    const engine::Vector3 goalAt = target->Position();
    const engine::Vector3 u = engine::math::Normalize(goalAt - own);
    const engine::Vector3 goal = goalAt - u * targetDistance;
    const engine::Vector3 v = goal - own;
    // The squared distance doubles as the speed near the goal, so it eases in.
    const float s = engine::math::SqrMagnitude(v);
    if (s <= 0.4f) return;
    const engine::Vector3 dir = engine::math::Normalize(v);
    transform().Translate(dir * std::min(s, speed) * engine::Time::DeltaTime(), engine::Space::World);
    transform().SetRotation(engine::math::LookRotation(dir, engine::kUp));
}

}  // namespace game
