#include "game/presentation/components/sprite_fill_bar.h"

namespace game {

void SpriteFillBar::Created() {
    state_.sprite = GetComponent<engine::RendererBase>();
    state_.mat = state_.sprite ? state_.sprite->SharedMaterial() : nullptr;
}

void SpriteFillBar::SetFillAmount(float t) {
    if (state_.mat) state_.mat->SetFloat("_Fill", t);
}

}  // namespace game
