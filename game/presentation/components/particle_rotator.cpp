#include "game/presentation/components/particle_rotator.h"

#include "engine/math/mathf.h"

namespace game {

void ParticleRotator::Tick() {
    engine::ParticleSystem* p = ps();
    if (!p || !p->IsPlaying() || !TargetTransform) return;
    const float heading = engine::math::Repeat(TargetTransform->LocalEulerAngles().y, 360.f);
    const float a = heading + Offset;
    // The engine's particles and shapes turn in degrees: the shape lies flat
    // (a quarter turn about x) and takes the heading about y.
    p->startRotation = engine::MinMaxCurve(a);
    if (UpdateShapeRot) p->shapeRotation = {90.f, a, 0.f};
}

}  // namespace game
