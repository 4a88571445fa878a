#pragma once
// What every step shares: its three events, the manager it shows the guide
// through, and the quiet defaults a step overrides where it has something
// to say.
#include <string>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "game/core/tutorial_target.h"

namespace game {

class TutorialStep : public engine::Component, public ITutorialTarget {
public:
    engine::Event<>& TutorialStartEvent() override { return tutorialStart_; }
    engine::Event<>& TutorialCompleteEvent() override { return tutorialComplete_; }
    engine::Event<>& TutorialProgressEvent() override { return tutorialProgress_; }
    void TutorialPrepare() override {}

    TutorialType Type() const override { return TutorialType::None; }
    engine::Vector3 BasePoint() const override { return engine::Vector3(0.f); }
    std::string Description() const override { return ""; }
    engine::Sprite* icon() const override { return nullptr; }
    bool focus() const override { return false; }
    float startFocusDelay() const override { return 0.f; }
    float focusZoomAmount() const override { return 1.f; }
    float focusDuration() const override { return 2.f; }
    bool hasUI() const override { return false; }
    std::pair<int, int> GetProgress() const override { return {0, 0}; }

protected:
    // Shows or hides the guide; nothing without a live manager.
    static void PointerActivation(bool activate);
    void RaiseStart() { tutorialStart_.Invoke(); }
    void RaiseComplete() { tutorialComplete_.Invoke(); }
    void RaiseProgress() { tutorialProgress_.Invoke(); }
    bool HasProgressListeners() const { return tutorialProgress_.HasSubscribers(); }

private:
    engine::Event<> tutorialStart_;
    engine::Event<> tutorialComplete_;
    engine::Event<> tutorialProgress_;
};

}  // namespace game
