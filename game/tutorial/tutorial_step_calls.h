#pragma once
// Calls bound in the scene to a step's start and end, for the wiring a step
// leaves to its world (the guide for a step that does not show it itself).
#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class TutorialStepCalls : public engine::Component {
public:
    engine::Ref<engine::Component> step;
    engine::CallbackList onStart;
    engine::CallbackList onComplete;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Started_();
    void Completed_();
};

}  // namespace game
