#include "game/presentation/components/auto_trigger.h"

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "game/presentation/components/looks_random.h"

namespace game {

void AutoTrigger::OnStateEnter(engine::Animator&, const engine::StateInfo&, int) {
    hasSet = false;
    // Drawn from the looks' stream: a fidget never moves the play's dice.
    duration = LooksRandom::Range(timerRange.x, timerRange.y);
    timer = 0.f;
}

void AutoTrigger::OnStateUpdate(engine::Animator& animator, const engine::StateInfo&, int) {
    timer += engine::Time::DeltaTime();
    if (hasSet || timer <= duration) return;
    animator.SetTrigger(trigger);
    hasSet = true;
}

}  // namespace game
