#include "game/presentation/camera/camera_shake.h"

#include "engine/core/time.h"
#include "engine/math/rotation.h"

namespace game {

void CameraShake::Shake(ShakeType type) {
    CameraShake* self = Instance;
    if (!self) return;
    const ShakeStrength* s = nullptr;
    switch (type) {
        case ShakeType::normal:
            s = &self->normal;
            break;
        case ShakeType::high:
            s = &self->high;
            break;
    }
    if (s) self->live.shaker.Shake(s->magnitude, s->roughness, self->fadeInTime, self->fadeOutTime);
}

void CameraShake::Created() {
    Instance.Set(this);
    live.restPosition = transform().LocalPosition();
    live.restRotation = transform().LocalRotation();
}

void CameraShake::LateTick() {
    if (live.shaker.ActiveCount() == 0 && live.shaker.Offsets().position == engine::Vector3(0.f) &&
        live.shaker.Offsets().rotation == engine::Vector3(0.f))
        return;
    const engine::ShakeOffsets o = live.shaker.Update(engine::Time::DeltaTime());
    transform().SetLocalPosition(live.restPosition + o.position);
    transform().SetLocalRotation(live.restRotation * engine::math::FromEuler(o.rotation));
}

}  // namespace game
