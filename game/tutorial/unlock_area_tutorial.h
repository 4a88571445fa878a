#pragma once
// Step: open an area for buying; the guide shows while the player can pay
// for it, and the camera has a look at it.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class ItemType;
class UnlockableArea;

class UnlockAreaTutorial : public TutorialStep {
public:
    static constexpr const char* progressionKey = "progression";
    static constexpr float kFocusDelay = 2.f;
    static constexpr float kCheckDelay = 0.15f;

    engine::Ref<UnlockableArea> targetArea;
    TutorialType type = TutorialType::LineArrow;
    bool tutorialUI = false;
    engine::Sprite* tutIcon = nullptr;
    std::string description;
    std::string eventName;

    bool bought() const { return st.Get().bought; }
    bool hasLine() const { return st.Get().hasLine; }
    static int level();
    static void SetLevel(int value);

    TutorialType Type() const override { return type; }
    engine::Vector3 BasePoint() const override;
    std::string EventName() const override { return eventName; }
    std::string Description() const override { return description; }
    engine::Sprite* icon() const override { return tutIcon; }
    float startFocusDelay() const override { return 1.f; }
    bool hasUI() const override { return tutorialUI; }
    std::pair<int, int> GetProgress() const override { return {bought() ? 1 : 0, 1}; }
    void TutorialPrepare() override;
    void OnTutorialTargeted() override;

    void SetFocus();
    void Check();

    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void CheckInventory(ItemType*, int);
    void OnFinish();

    struct State {
        bool bought = false;
        bool hasLine = false;
        bool running = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
