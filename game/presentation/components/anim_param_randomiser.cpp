#include "game/presentation/components/anim_param_randomiser.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"

namespace game {

void AnimParamRandomiser::Created() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->SetFloat(paramName, engine::Random::Range(range.x, range.y));
}

}  // namespace game
