#pragma once
// Step: throw trash into the trash can.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class TrashCan;

class DispenceTrash_Tutorial : public TutorialStep {
public:
    engine::Ref<TrashCan> target;
    engine::Sprite* tutorialIcon = nullptr;
    int Count = 1;

    int currentDropCount() const { return st.Get().currentDropCount; }

    TutorialType Type() const override { return TutorialType::LineArrow; }
    engine::Vector3 BasePoint() const override;
    std::string EventName() const override { return "DispenceTrash"; }
    std::string Description() const override { return "Drop trash in trashcan"; }
    engine::Sprite* icon() const override { return tutorialIcon; }
    float startFocusDelay() const override { return 0.4f; }
    float focusZoomAmount() const override { return 0.85f; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override { return {currentDropCount(), Count}; }
    void OnTutorialTargeted() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void OnTrashDrop();

    struct State {
        int currentDropCount = 0;
        bool counting = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
