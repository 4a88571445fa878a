#pragma once
// The tutorial step "buy this upgrade": the close button (a "Done" in the
// hint) stays hidden until the purchase, then pressing it ends the step.
// An upgrade already bought before the step has nothing left to teach.
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/ui/button.h"
#include "game/core/tutorial_target.h"
#include "game/progression/shop_button.h"

namespace game {

class ShopButtonBuy : public engine::Component, public ITutorialTarget {
public:
    engine::Ref<ShopButton> targetButton;
    engine::Ref<engine::GameObject> tutorialObject;
    engine::Ref<engine::Button> closeBtn;
    // The shop lives in a template the scene cannot point into: with
    // targetButton unset, the scene's upgrade of this name.
    std::string upgradeName;
    engine::Event<> UpdatePosition;

    // --- ITutorialTarget ---
    TutorialType Type() const override { return TutorialType::None; }
    engine::Vector3 BasePoint() const override { return engine::Vector3(0.f); }
    std::string EventName() const override { return "Buy upgrade"; }
    engine::Event<>& TutorialStartEvent() override { return tutorialStart_; }
    engine::Event<>& TutorialCompleteEvent() override { return tutorialComplete_; }
    engine::Event<>& TutorialProgressEvent() override { return tutorialProgress_; }
    void TutorialPrepare() override;
    void OnTutorialTargeted() override;
    // The step is waiting for the purchase, or for the press that ends it.
    bool WaitsForPurchase() const { return waiting_.Get() == Waiting::Purchase; }
    bool WaitsForClose() const { return waiting_.Get() == Waiting::Close; }
    std::pair<int, int> GetProgress() const override { return {0, 1}; }
    std::string Description() const override { return ""; }
    engine::Sprite* icon() const override { return nullptr; }
    bool focus() const override { return false; }
    float startFocusDelay() const override { return 0.f; }
    float focusZoomAmount() const override { return 1.f; }
    float focusDuration() const override { return 2.f; }
    bool hasUI() const override { return false; }
    // The on-screen pointer's area.
    engine::Vector2 PointerArea() const { return engine::Vector2(1.f); }

    void Fields(engine::FieldVisitor& v) override;

private:
    void Resolve();
    static bool IsShopsOwn(const engine::Button& b);
    void OnPurchase();
    void CloseStep();

    enum class Waiting { Nothing, Purchase, Close };
    engine::RuntimeOnly<Waiting> waiting_;

    engine::Event<> tutorialStart_;
    engine::Event<> tutorialComplete_;
    engine::Event<> tutorialProgress_;
};

}  // namespace game
