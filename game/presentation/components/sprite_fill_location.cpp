#include "game/presentation/components/sprite_fill_location.h"

#include <algorithm>

#include "engine/math/vector_ops.h"

namespace game {

void SpriteFill_Location::SetFillAmount(float t) {
    SpriteFillBar::SetFillAmount(t);
    if (!target) return;
    const engine::Vector3 p = transform().Position();
    const engine::Vector3 up = transform().Up();
    target->SetPosition(engine::math::Lerp(p + up * range.x, p + up * range.y, std::clamp(t, 0.f, 1.f)) +
                        engine::Vector3(0.f, 0.f, 0.1f));
}

}  // namespace game
