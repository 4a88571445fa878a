#include "game/presentation/components/anim_param_randomiser.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace game {

void AnimParamRandomiser::Created() {
    drawn = LooksRange(range.x, range.y);
    Apply();
}

float AnimParamRandomiser::LooksRange(float min, float max) {
    if (min > max) std::swap(min, max);
    // 24 bits of a draw over [0, 2^24] so both ends can come up.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    const float t = static_cast<float>(d(looks.get())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

void AnimParamRandomiser::Enabled() {
    Apply();
}

void AnimParamRandomiser::Apply() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetFloat(paramName, drawn.Get());
}

}  // namespace game
