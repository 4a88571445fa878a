#include "game/presentation/camera/camera_adjuster.h"

#include "engine/content/resources.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"

namespace game {

void CameraAdjuster::Started() {
    target = engine::Resources::Find<ScriptableTransform>(kBaseName);
    if (target) faceToTarget();
}

void CameraAdjuster::faceToTarget() {
    engine::Transform* base = target ? target->transform() : nullptr;
    if (!base) return;
    const engine::Quaternion r = base->Rotation();
    transform().SetRotation(
        engine::math::AngleAxis(yRotOffset - 180.f, engine::math::Rotate(r, engine::kUp)) * r);
}

}  // namespace game
