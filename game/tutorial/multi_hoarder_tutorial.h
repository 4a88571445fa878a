#pragma once
// Step: take from (or put into) several stockpiles, counted together; the
// guide points at their middle.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class ItemHoarder;

class MultiHoarder_Tutorial : public TutorialStep {
public:
    std::vector<engine::Ref<ItemHoarder>> targets;
    bool pick = false;
    bool waitForFill = false;
    bool camFocus = false;
    engine::Sprite* Icon = nullptr;
    std::string description;
    int requiredCount = 1;

    int pickedCount() const { return st.Get().pickedCount; }
    engine::Vector3 middlePos() const { return st.Get().middlePos; }

    TutorialType Type() const override { return TutorialType::LineArrow; }
    engine::Vector3 BasePoint() const override { return middlePos(); }
    std::string EventName() const override;
    std::string Description() const override { return description; }
    engine::Sprite* icon() const override { return Icon; }
    bool focus() const override { return camFocus; }
    float startFocusDelay() const override { return 0.3f; }
    float focusZoomAmount() const override { return 0.85f; }
    float focusDuration() const override { return 2.3f; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override { return {pickedCount(), requiredCount}; }
    void TutorialPrepare() override;
    void OnTutorialTargeted() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void CheckForStart();
    void Begin();
    void OnPick();
    void Listen(bool listen);
    void SetColliders(bool on);

    struct State {
        int pickedCount = 0;
        engine::Vector3 middlePos{0.f};
        bool watchingFill = false;
        bool counting = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
