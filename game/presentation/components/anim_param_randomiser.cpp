#include "game/presentation/components/anim_param_randomiser.h"

#include "engine/anim/animator.h"
#include "game/presentation/components/looks_random.h"

namespace game {

void AnimParamRandomiser::Created() {
    drawn = LooksRandom::Range(range.x, range.y);
    Apply();
}

void AnimParamRandomiser::Enabled() {
    Apply();
}

void AnimParamRandomiser::Apply() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetFloat(paramName, drawn.Get());
}

}  // namespace game
