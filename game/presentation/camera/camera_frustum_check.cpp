#include "game/presentation/camera/camera_frustum_check.h"

#include <algorithm>
#include <cmath>

namespace game {

void CameraFrustumCheck::Created() {
    controller = engine::Ref<CameraController>(gameObject()->GetComponent<CameraController>());
    instance.Set(this);
}

bool CameraFrustumCheck::IsInView(engine::Vector3 pos, engine::Vector2 boxSize) {
    CameraFrustumCheck* self = instance;
    if (!self) return false;
    CameraController* c = self->controller.get();
    const engine::Vector3 centre = (c ? c->BasePosition() : engine::Vector3(0.f)) + self->offset;
    const float dx = std::abs(pos.x - centre.x);
    const float dz = std::abs(pos.z - centre.z);
    if (dx <= self->size.x && dz <= self->size.y) return true;
    return self->size.x >= std::max(dx - boxSize.x, 0.f) && self->size.y >= std::max(dz - boxSize.y, 0.f);
}

}  // namespace game
