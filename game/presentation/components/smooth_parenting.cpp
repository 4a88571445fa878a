#include "game/presentation/components/smooth_parenting.h"

#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"

namespace game {

void SmoothParenting::Created() {
    if (!parent) return;
    localPos = engine::math::Rotate(engine::math::Inverse(parent->LocalRotation()),
                                    transform().Position() - parent->Position());
}

// After the frame's moves, so the sign never lags a frame behind its rider.
void SmoothParenting::LateTick() {
    if (!parent) return;
    const engine::Vector3 goal = parent->Position() + engine::math::Rotate(parent->LocalRotation(), localPos);
    transform().SetPosition(engine::math::Slerp(transform().Position(), goal, smoothness * engine::Time::DeltaTime()));
}

}  // namespace game
