#pragma once
// Step: collect a cash stack once it holds enough. The stack cannot be
// picked up before that.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class CashStack;

class CashPickTutorial : public TutorialStep {
public:
    engine::Ref<CashStack> targetStack;
    engine::Sprite* TutIcon = nullptr;
    int targetCashAmount = 1;

    bool picked() const { return st.Get().picked; }
    engine::Vector3 stackPos() const { return st.Get().stackPos; }

    TutorialType Type() const override { return TutorialType::LineArrow; }
    engine::Vector3 BasePoint() const override { return stackPos(); }
    std::string EventName() const override { return "PickCash"; }
    std::string Description() const override { return "Collect the coins"; }
    engine::Sprite* icon() const override { return TutIcon; }
    float startFocusDelay() const override { return 0.5f; }
    float focusZoomAmount() const override { return 0.75f; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override {
        return {picked() ? targetCashAmount : 0, targetCashAmount};
    }
    void OnTutorialTargeted() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void CheckCash();
    void OnDeplete();

    struct State {
        engine::Vector3 stackPos{0.f};
        bool picked = false;
        bool watching = false;
        bool waitingForPickup = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
