#pragma once
// Step: take items out of one stockpile, or put items in. The stockpile is
// shut until the step begins, and with waitForFill the step begins only once
// it holds enough to take. Added to a station's copy without a target of
// its own, it takes the station's input (drop) or output (pick).
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class ItemHoarder;

class Hoarder_Tutorial : public TutorialStep {
public:
    engine::Ref<ItemHoarder> target;
    bool pick = false;
    bool waitForFill = false;
    bool camFocus = false;
    engine::Sprite* Icon = nullptr;
    std::string description;
    int requiredCount = 1;

    int pickedCount() const { return st.Get().pickedCount; }

    TutorialType Type() const override { return TutorialType::LineArrow; }
    engine::Vector3 BasePoint() const override;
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

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void CheckForStart();
    void Begin();
    void OnPick();
    void SetCollider(bool on);
    int HeldByPlayer() const;

    struct State {
        int pickedCount = 0;
        bool watchingFill = false;
        bool counting = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
