#pragma once
// Step: open the shop and buy one upgrade; the shop cannot be closed before
// the purchase, and its button stays hidden until this step.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace engine {
class Button;
}

namespace game {

class ShopButton;
class ShopOpenButton;

class ShopButton_Tutorial : public TutorialStep {
public:
    static constexpr float kStartDelay = 1.f;

    engine::Ref<ShopOpenButton> targetButton;
    engine::Ref<ShopButton> targetUpgrade;
    engine::Sprite* tut_icon = nullptr;
    engine::Ref<engine::GameObject> HandTutorial;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::GameObject> closeBtn_tutorial;

    bool entered() const { return st.Get().entered; }

    std::string EventName() const override { return "UpgradeCap"; }
    std::string Description() const override { return "Upgrade chef capacity"; }
    engine::Sprite* icon() const override { return tut_icon; }
    float startFocusDelay() const override { return 0.3f; }
    float focusZoomAmount() const override { return 0.8f; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override { return {entered() ? 1 : 0, 1}; }
    void TutorialPrepare() override;
    void OnTutorialTargeted() override;

    void StartTutorial();

    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops) { ops.Add("StartTutorial", &ShopButton_Tutorial::StartTutorial); }

private:
    void Resolve();
    void OnBuy();
    void SetClose(bool shown);

    struct State {
        bool entered = false;
        bool waiting = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
