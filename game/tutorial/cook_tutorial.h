#pragma once
// Step: let a station make products; it works twice as fast until the
// player has brought the material the step asks for.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class Factory;

class CookTutorial : public TutorialStep {
public:
    static constexpr float kFastSpeed = 2.f;

    engine::Ref<Factory> targetFactory;
    int requiredCount = 1;
    std::string description;
    engine::Sprite* tutIcon = nullptr;

    int produceCount() const { return st.Get().produceCount; }
    int dropedCount() const { return st.Get().dropedCount; }

    engine::Vector3 BasePoint() const override;
    std::string EventName() const override;
    std::string Description() const override { return description; }
    engine::Sprite* icon() const override { return tutIcon; }
    float focusDuration() const override { return 1.f; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override { return {produceCount(), requiredCount}; }
    void OnTutorialTargeted() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void onProduce();
    void onDropMaterial();

    struct State {
        int produceCount = 0;
        int dropedCount = 0;
        bool producing = false;
        bool dropping = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
