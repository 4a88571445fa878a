#include "game/presentation/components/sprite_fill.h"

#include <cmath>

namespace game {

void spriteFill::Created() {
    state_.sprite = GetComponent<engine::SpriteRenderer>();
    CacheSize();
}

void spriteFill::CacheSize() {
    if (engine::SpriteRenderer* s = sprite()) state_.StartSize = s->size;
    const engine::Vector3 p = transform().LocalPosition();
    state_.startPos = {p.x, p.z};
}

float spriteFill::fillAmount() const {
    const engine::SpriteRenderer* s = sprite();
    if (!s || state_.StartSize.x == 0.f) return 0.f;
    return s->size.x / state_.StartSize.x;
}

void spriteFill::SetFillAmount(float f) {
    engine::SpriteRenderer* s = sprite();
    if (!s) return;
    const engine::Vector2 r = state_.StartSize * (1.f - f);
    s->size = state_.StartSize - r * engine::Vector2(std::abs(Direction.x), std::abs(Direction.y));
    const engine::Vector3 p = transform().LocalPosition();
    transform().SetLocalPosition({state_.startPos.x + 0.5f * r.x * Direction.x, p.y,
                                  state_.startPos.y + 0.5f * r.y * Direction.y});
}

}  // namespace game
