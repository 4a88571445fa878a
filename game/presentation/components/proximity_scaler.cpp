#include "game/presentation/components/proximity_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"
#include "game/core/scriptable_values.h"

namespace game {

bool ProximityBoxContains(const engine::Transform& center, engine::Vector2 boxSize, engine::Vector2 offset,
                          const engine::Vector3& player) {
    const engine::Vector3 o = center.Right() * offset.x + center.Forward() * offset.y;
    const engine::Vector3 d =
        engine::math::Rotate(engine::math::Inverse(center.Rotation()), player - (center.Position() + o));
    return boxSize.x > std::abs(2.f * d.x) && boxSize.y > std::abs(2.f * d.z);
}

bool ProximityPlayerInside(const engine::Component& self, const engine::Ref<engine::Transform>& center,
                           const ScriptableTransform* playerRef, engine::Vector2 boxSize, engine::Vector2 offset) {
    if (!playerRef || !playerRef->transform()) return false;
    const engine::Transform& c = center ? *center : self.transform();
    return ProximityBoxContains(c, boxSize, offset, playerRef->transform()->Position());
}

bool ProximityScaler::PlayerInside() const {
    return ProximityPlayerInside(*this, CenterPoint, playerRef, BoxSize, Offset);
}

void ProximityScaler::Created() {
    state_.StartSize = transform().LocalScale().x;
    state_.TargetSize = engine::Vector3(state_.StartSize);
}

void ProximityScaler::Tick() {
    const float size = state_.StartSize + (PlayerInside() ? SizeIncreaseAmount : 0.f);
    state_.TargetSize = engine::Vector3(size);
    engine::Vector3 scale = transform().LocalScale();
    if (scale.x == state_.TargetSize.x) return;
    scale = engine::math::Lerp(scale, state_.TargetSize, std::clamp(LerpPower * engine::Time::DeltaTime(), 0.f, 1.f));
    if (std::abs(scale.x - state_.TargetSize.x) < SizeIncreaseAmount * 0.05f) scale = state_.TargetSize;
    transform().SetLocalScale(scale);
}

void ProximityScaler::ResetSize() {
    state_.TargetSize = engine::Vector3(state_.StartSize);
    transform().SetLocalScale(state_.TargetSize);
}

void ProximityScaler::Fields(engine::FieldVisitor& v) {
    v.Field("CenterPoint", CenterPoint);
    v.Field("playerRef", playerRef);
    v.Field("BoxSize", BoxSize);
    v.Field("Offset", Offset);
    v.Field("SizeIncreaseAmount", SizeIncreaseAmount);
    v.Field("LerpPower", LerpPower);
}

}  // namespace game
