#include "game/presentation/components/random_pos_generator.h"

#include "engine/core/random.h"
#include "engine/math/quaternion_ops.h"
#include "game/presentation/camera/camera_frustum_check.h"

namespace game {

engine::Vector3 RandomPosGenerator::GetPos() const {
    const engine::Vector3 local(engine::Random::Range(-boxSize.x, boxSize.x), 0.f,
                                engine::Random::Range(-boxSize.y, boxSize.y));
    return Centre() + engine::math::Rotate(transform().Rotation(), local);
}

bool RandomPosGenerator::isInView() const {
    return CameraFrustumCheck::IsInView(Centre(), boxSize);
}

}  // namespace game
