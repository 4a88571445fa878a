#pragma once
// Runs a world's guided start: the steps one at a time, a guide line from the
// player to the current step's target with a marker there, the camera's look
// at each new target, and which step comes next, saved per world.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/single_instance.h"
#include "game/core/tutorial_target.h"

namespace engine {
class LineRenderer;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

class ScriptableEvent;
class ScriptableTransform;

class TutorialManager : public engine::Component {
public:
    static inline SingleInstance<TutorialManager> Instance;

    std::vector<engine::Ref<engine::Component>> TutorialTargets;
    ScriptableEvent* gameStartEvent = nullptr;
    float perTutorialDelay = 0.f;
    int tutorialSaveOffset = 0;
    ScriptableTransform* Player = nullptr;
    engine::Ref<engine::LineRenderer> ArrowLine;
    engine::Ref<engine::SpriteRenderer> AreaObject;
    engine::Ref<engine::GameObject> AreaObjectArrow;
    engine::Ref<engine::GameObject> TutorialPointers_go;
    int EventIndexOffset = 0;
    int AdActivationStep = 0;
    // While a step waits for its start (a stockpile filling, a delay), the
    // arrow stands over its target, so the guide never leaves the screen.
    bool markWaitingTarget = false;

    static constexpr const char* TUTORIALKEY = "TutorialKey";
    static constexpr const char* TUTORIALSTEPINDEX = "StepKey";
    static constexpr float kPlayerDistance = 1.3f;

    static inline engine::PerWorld<engine::Event<>> OnAdActivate;
    static inline engine::PerWorld<bool> AdActive{false};
    static inline engine::PerWorld<float> StartTime{0.f};

    engine::Event<> StepProgressEvent;
    engine::Event<> StepStartEvent;
    engine::Event<> StepEndEvent;
    engine::Event<bool> ArrowActivateEvent;

    int CurrentStepIndex() const { return st.currentStepIndex; }
    int StepCount() const { return static_cast<int>(st.steps.size()); }
    ITutorialTarget* CurrentStep() const;
    // The step being targeted or run (none between steps and when finished).
    ITutorialTarget* StepAt(int index) const;
    engine::Component* CurrentStepComponent() const { return st.currentStep.get(); }
    bool hasPointer() const { return st.hasPointer; }
    // The arrow marks a step that waits for its start.
    bool MarksWaitingStep() const { return static_cast<bool>(st.waiting); }
    engine::Vector3 Offset() const { return st.offset; }
    float PlayerDistance() const { return st.playerDistance; }
    bool IsPointerActive() const;
    static bool AdActivation();
    static float TutorialSpentTime();
    bool StepHasUI() const;
    engine::Sprite* StepIcon() const;
    std::string StepDesc() const;
    // Whether this world's tutorial is done (from the preference store).
    static bool IsFinished();

    void PointerActivation(bool Activate);
    void FocusOnTarget();
    std::pair<int, int> GetCurrentStepProgress() const;

    void Created() override;
    void Started() override;
    void LateTick() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void StartTutorial();
    void TargetStep();
    void StartStep();
    void FinishStep();
    void OnStepProgress();
    void SetArrowType(TutorialType type);
    void OnSceneChange();
    void MarkWaiting(ITutorialTarget& step);

    struct State {
        std::vector<engine::Ref<engine::Component>> steps;
        engine::Ref<engine::Component> currentStep;
        engine::Ref<engine::Component> waiting;
        int currentStepIndex = 0;
        float playerDistance = kPlayerDistance;
        engine::Vector3 offset{0.f};
        bool hasPointer = false;
        bool listeningForStart = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
