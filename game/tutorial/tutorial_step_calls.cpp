#include "game/tutorial/tutorial_step_calls.h"

#include "engine/core/log.h"
#include "game/core/tutorial_target.h"

namespace game {

void TutorialStepCalls::Created() {
    auto* s = dynamic_cast<ITutorialTarget*>(step.get());
    if (!s) {
        if (step) engine::Log::Error("TutorialStepCalls '" + Name() + "': step is not a tutorial step");
        return;
    }
    s->TutorialStartEvent().Add(this, &TutorialStepCalls::Started_);
    s->TutorialCompleteEvent().Add(this, &TutorialStepCalls::Completed_);
}

void TutorialStepCalls::Started_() { onStart.Invoke(); }
void TutorialStepCalls::Completed_() { onComplete.Invoke(); }

void TutorialStepCalls::Fields(engine::FieldVisitor& v) {
    v.Field("step", step);
    v.Field("onStart", onStart);
    v.Field("onComplete", onComplete);
}

}  // namespace game
