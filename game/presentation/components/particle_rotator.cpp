#include "game/presentation/components/particle_rotator.h"

#include "engine/math/mathf.h"

namespace game {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void ParticleRotator::Tick() {
    engine::ParticleSystem* p = ps();
    if (!p || !p->IsPlaying() || !TargetTransform) return;
    const float heading = engine::math::Repeat(TargetTransform->LocalEulerAngles().y, 360.f);
    const float a = (heading + Offset) * kDegToRad;
    // The engine's particles turn in degrees.
    p->startRotation = engine::MinMaxCurve(heading + Offset);
    // The shape takes the radian triple as it stands, as the effect was authored for it.
    if (UpdateShapeRot) p->shapeRotation = {1.5707964f, a, 0.f};
}

}  // namespace game
