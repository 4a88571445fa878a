#include "game/presentation/components/proximity_movement.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/vector_ops.h"
#include "game/presentation/components/proximity_scaler.h"

namespace game {

bool ProximityMovement::PlayerInside() const {
    return ProximityPlayerInside(*this, CenterPoint, playerRef, BoxSize, Offset);
}

void ProximityMovement::Created() {
    state_.startPos = transform().LocalPosition();
    state_.currentPos = state_.startPos;
}

void ProximityMovement::Tick() {
    state_.currentPos = PlayerInside() ? targetPos : state_.startPos;
    engine::Vector3 p = transform().LocalPosition();
    if (engine::math::SqrMagnitude(p - state_.currentPos) < 1e-10f) return;
    p = engine::math::Lerp(p, state_.currentPos, std::clamp(LerpPower * engine::Time::DeltaTime(), 0.f, 1.f));
    if (engine::math::SqrMagnitude(p - state_.currentPos) < 0.01f) p = state_.currentPos;
    transform().SetLocalPosition(p);
}

void ProximityMovement::Fields(engine::FieldVisitor& v) {
    v.Field("CenterPoint", CenterPoint);
    v.Field("playerRef", playerRef);
    v.Field("BoxSize", BoxSize);
    v.Field("Offset", Offset);
    v.Field("targetPos", targetPos);
    v.Field("LerpPower", LerpPower);
}

}  // namespace game
