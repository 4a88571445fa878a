#include "game/presentation/components/auto_trigger.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

void AutoTrigger::OnStateEnter(engine::Animator&, const engine::StateInfo&, int) {
    hasSet = false;
    duration = engine::Random::Range(timerRange.x, timerRange.y);
    timer = 0.f;
}

void AutoTrigger::OnStateUpdate(engine::Animator& animator, const engine::StateInfo&, int) {
    timer += engine::Time::DeltaTime();
    if (hasSet || timer <= duration) return;
    animator.SetTrigger(trigger);
    hasSet = true;
}

}  // namespace game
