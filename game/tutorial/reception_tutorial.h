#pragma once
// Step: show the desk: customers queue but are not checked in until the
// camera is there to watch the first check-ins.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_step.h"
#include "game/customers/reception.h"

namespace game {

class ReceptionTutorial : public TutorialStep {
public:
    static constexpr float kStartDelay = 4.5f;
    static constexpr float kReceptDelay = 0.7f;
    static constexpr float kFinishDelay = 4.5f;

    engine::Ref<Reception> targetReception;

    engine::Vector3 BasePoint() const override;
    std::string EventName() const override { return "showReception"; }
    bool focus() const override { return true; }
    float startFocusDelay() const override { return 0.3f; }
    float focusDuration() const override { return 4.5f; }
    std::pair<int, int> GetProgress() const override { return {1, 1}; }
    void TutorialPrepare() override;
    void OnTutorialTargeted() override;

    void StartTutorial();
    void Recept();
    void Finish();

    void Fields(engine::FieldVisitor& v) override { v.Field("targetReception", targetReception); }
    static void Operations(engine::OperationTable& ops);
};

}  // namespace game
