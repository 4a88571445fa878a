#include "game/tutorial/tutorial_manager.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/prefs/prefs.h"
#include "engine/render/lines.h"
#include "engine/render/renderers.h"
#include "game/core/lifecycle.h"
#include "game/core/scriptable_values.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"

namespace game {

namespace {

std::string StepKey() { return LevelLoad::WorldKey.get() + TutorialManager::TUTORIALSTEPINDEX; }
std::string FinishedKey() { return LevelLoad::WorldKey.get() + TutorialManager::TUTORIALKEY; }

}  // namespace

bool TutorialManager::IsFinished() { return engine::Prefs::GetInt(FinishedKey(), 0) == 1; }

ITutorialTarget* TutorialManager::CurrentStep() const {
    return dynamic_cast<ITutorialTarget*>(st.Get().currentStep.get());
}

ITutorialTarget* TutorialManager::StepAt(int index) const {
    if (index < 0 || index >= StepCount()) return nullptr;
    return dynamic_cast<ITutorialTarget*>(st.Get().steps[static_cast<size_t>(index)].get());
}

bool TutorialManager::IsPointerActive() const {
    const engine::LineRenderer* line = ArrowLine.get();
    return line && line->IsEnabled();
}

bool TutorialManager::AdActivation() { return AdActive || !Instance; }

float TutorialManager::TutorialSpentTime() { return engine::Time::GameTimeF() - StartTime; }

bool TutorialManager::StepHasUI() const {
    const ITutorialTarget* s = CurrentStep();
    return s && s->hasUI();
}

engine::Sprite* TutorialManager::StepIcon() const {
    const ITutorialTarget* s = CurrentStep();
    return s ? s->icon() : nullptr;
}

std::string TutorialManager::StepDesc() const {
    const ITutorialTarget* s = CurrentStep();
    return s ? s->Description() : std::string();
}

std::pair<int, int> TutorialManager::GetCurrentStepProgress() const {
    const ITutorialTarget* s = CurrentStep();
    return s ? s->GetProgress() : std::make_pair(0, 0);
}

void TutorialManager::Created() {
    Instance.Set(this);
    LevelLoad::OnSceneChange_Before().Add(this, &TutorialManager::OnSceneChange);
    for (size_t i = 0; i < TutorialTargets.size(); ++i)
        if (TutorialTargets[i] && !dynamic_cast<ITutorialTarget*>(TutorialTargets[i].get()))
            engine::Log::Error("TutorialManager '" + Name() + "': TutorialTargets[" + std::to_string(i) +
                               "] is not a tutorial step; it is skipped");
    if (!IsFinished()) {
        AdActive = false;
        if (gameStartEvent) gameStartEvent->Event.Add(this, &TutorialManager::StartTutorial);
        return;
    }
    PointerActivation(false);
    SetEnabled(false);
    AdActive = true;
}

void TutorialManager::Destroyed() { Instance.Release(this); }

void TutorialManager::OnSceneChange() { Instance.Release(this); }

void TutorialManager::Started() {
    State& s = st;
    StartTime = engine::Time::GameTimeF();
    PointerActivation(false);
    s.currentStepIndex = engine::Prefs::GetInt(StepKey(), 0);
    if (s.currentStepIndex >= AdActivationStep) AdActive = true;

    std::vector<engine::Component*> done;
    int i = 0;
    for (const auto& entry : TutorialTargets) {
        engine::Component* c = entry.get();
        auto* step = dynamic_cast<ITutorialTarget*>(c);
        if (!step) continue;
        const bool seen = std::find(done.begin(), done.end(), c) != done.end();
        if (i < s.currentStepIndex)
            done.push_back(c);
        else if (!seen)
            step->TutorialPrepare();
        s.steps.emplace_back(c);
        ++i;
    }
    s.offset = engine::Vector3(0.f, 0.1f, 0.f);
}

void TutorialManager::StartTutorial() {
    if (gameStartEvent) gameStartEvent->Event.Remove(this, &TutorialManager::StartTutorial);
    // A finished tutorial (or a saved index past the steps) stays idle.
    if (!IsEnabled() || st.Get().currentStepIndex >= StepCount()) return;
    TargetStep();
}

void TutorialManager::TargetStep() {
    State& s = st;
    ITutorialTarget* step = StepAt(s.currentStepIndex);
    if (!step) return;
    s.listeningForStart = true;
    step->TutorialStartEvent().Add(this, &TutorialManager::StartStep);
    step->OnTutorialTargeted();
    SetArrowType(step->Type());
    if (markWaitingTarget && s.listeningForStart && StepAt(s.currentStepIndex) == step) MarkWaiting(*step);
}

void TutorialManager::MarkWaiting(ITutorialTarget& step) {
    State& s = st;
    // A step with no place of its own (the shop, the blocks) has nothing to mark.
    if (step.Type() == TutorialType::None && !step.focus()) return;
    s.waiting = s.steps[static_cast<size_t>(s.currentStepIndex)];
    if (engine::LineRenderer* l = ArrowLine.get()) l->SetEnabled(false);
    if (engine::GameObject* a = AreaObjectArrow.get()) a->SetActive(true);
    PointerActivation(true);
    LateTick();
}

void TutorialManager::StartStep() {
    State& s = st;
    ITutorialTarget* step = StepAt(s.currentStepIndex);
    if (!step || !s.listeningForStart) return;
    s.listeningForStart = false;
    if (s.waiting) {
        // A step with a guide of its own shows it from here; one without
        // keeps the arrow over its target while it runs.
        s.waiting = {};
        if (step->Type() != TutorialType::None) {
            PointerActivation(false);
            SetArrowType(step->Type());
        }
    }
    s.currentStep = s.steps[static_cast<size_t>(s.currentStepIndex)];
    step->TutorialStartEvent().Remove(this, &TutorialManager::StartStep);
    step->TutorialCompleteEvent().Add(this, &TutorialManager::FinishStep);
    step->TutorialProgressEvent().Add(this, &TutorialManager::OnStepProgress);
    if (step->focus()) Invoke("FocusOnTarget", step->startFocusDelay());
    s.playerDistance = kPlayerDistance;
    StepStartEvent.Invoke();
}

void TutorialManager::SetArrowType(TutorialType type) {
    if (type == TutorialType::None) return;
    const bool line = type == TutorialType::LineArrow || type == TutorialType::Line;
    const bool arrow = type == TutorialType::LineArrow || type == TutorialType::Arrow;
    if (engine::LineRenderer* l = ArrowLine.get()) l->SetEnabled(line);
    if (engine::GameObject* a = AreaObjectArrow.get()) a->SetActive(arrow);
    if (engine::SpriteRenderer* m = AreaObject.get()) m->SetEnabled(false);
}

void TutorialManager::PointerActivation(bool Activate) {
    st.Get().hasPointer = Activate;
    if (engine::GameObject* g = TutorialPointers_go.get()) g->SetActive(Activate);
    if (ArrowActivateEvent.HasSubscribers()) ArrowActivateEvent.Invoke(IsPointerActive());
}

void TutorialManager::LateTick() {
    State& s = st;
    ITutorialTarget* step = CurrentStep();
    if (!step) step = dynamic_cast<ITutorialTarget*>(s.waiting.get());
    if (!step || !s.hasPointer) return;
    const engine::Vector3 b = step->BasePoint();
    const engine::Vector3 p = Player ? Player->position() : engine::Vector3(0.f);
    const engine::Vector3 towards = b - p;
    const float length = glm::length(towards);
    const engine::Vector3 d = length > 0.00001f ? towards / length : engine::Vector3(0.f);
    if (engine::LineRenderer* l = ArrowLine.get()) {
        if (l->PositionCount() < 2) l->SetPositionCount(2);
        l->SetPosition(1, p + d * s.playerDistance + s.offset);
        l->SetPosition(0, b + s.offset);
    }
    if (engine::SpriteRenderer* m = AreaObject.get()) m->transform().SetPosition(b + s.offset);
}

void TutorialManager::FocusOnTarget() {
    ITutorialTarget* step = CurrentStep();
    if (!step) return;
    const float duration = step->focusDuration();
    if (engine::Transform* t = step->FocusTarget())
        CameraFocusManager::SetTemporaryFocus(t, nullptr, true, duration);
    else
        CameraFocusManager::SetTemporaryFocus(step->BasePoint(), nullptr, true, duration);
    if (CameraController* c = CameraController::Instance) c->SetZoomAmount(step->focusZoomAmount(), duration);
}

void TutorialManager::OnStepProgress() {
    if (StepProgressEvent.HasSubscribers()) StepProgressEvent.Invoke();
}

void TutorialManager::FinishStep() {
    State& s = st;
    ITutorialTarget* step = CurrentStep();
    if (!step) return;
    engine::Analytics::DesignEvent("TutorialStep:" + std::to_string(EventIndexOffset + s.currentStepIndex + 1) + "_" +
                                   step->EventName());
    step->TutorialCompleteEvent().Remove(this, &TutorialManager::FinishStep);
    step->TutorialProgressEvent().Remove(this, &TutorialManager::OnStepProgress);
    StepEndEvent.Invoke();
    s.currentStep = {};
    if (s.currentStepIndex >= AdActivationStep && !AdActive) {
        if (OnAdActivate->HasSubscribers()) OnAdActivate->Invoke();
        AdActive = true;
    }
    s.currentStepIndex += 1;
    PointerActivation(false);
    if (s.currentStepIndex >= tutorialSaveOffset) engine::Prefs::SetInt(StepKey(), s.currentStepIndex);
    if (s.currentStepIndex < StepCount()) {
        Invoke("TargetStep", perTutorialDelay);
        return;
    }
    PointerActivation(false);
    engine::Prefs::SetInt(FinishedKey(), 1);
    SetEnabled(false);
}

void TutorialManager::Fields(engine::FieldVisitor& v) {
    v.Field("TutorialTargets", TutorialTargets);
    v.Field("gameStartEvent", gameStartEvent);
    v.Field("perTutorialDelay", perTutorialDelay);
    v.Field("tutorialSaveOffset", tutorialSaveOffset);
    v.Field("Player", Player);
    v.Field("ArrowLine", ArrowLine);
    v.Field("AreaObject", AreaObject);
    v.Field("AreaObjectArrow", AreaObjectArrow);
    v.Field("TutorialPointers_go", TutorialPointers_go);
    v.Field("EventIndexOffset", EventIndexOffset);
    v.Field("AdActivationStep", AdActivationStep);
    v.Field("markWaitingTarget", markWaitingTarget);
}

void TutorialManager::Operations(engine::OperationTable& ops) {
    ops.Add("TargetStep", &TutorialManager::TargetStep);
    ops.Add("FocusOnTarget", &TutorialManager::FocusOnTarget);
    ops.Add("PointerActivation", &TutorialManager::PointerActivation);
}

}  // namespace game
