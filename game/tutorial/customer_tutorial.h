#pragma once
// Step: bring the first customers in, a few at a time, paying more and
// eating fast; then let the spawner send customers by itself.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class BehaviourManager;
class CustomerSpawner;
class ScriptableBool;

class CustomerTutorial : public TutorialStep {
public:
    static constexpr float kSpawnGap = 0.4f;
    static constexpr float kCashMultiplier = 2.5f;

    engine::Ref<CustomerSpawner> targetSpawner;
    engine::Sprite* TutIcon = nullptr;
    ScriptableBool* canSpawn = nullptr;
    int customerCount = 1;

    BehaviourManager* firstCustomer() const { return st.Get().firstCustomer.get(); }

    engine::Vector3 BasePoint() const override;
    engine::Transform* FocusTarget() const override;
    std::string EventName() const override { return "spawnCustomers"; }
    std::string Description() const override { return "Check in the customers"; }
    engine::Sprite* icon() const override { return TutIcon; }
    bool focus() const override { return true; }
    float startFocusDelay() const override { return 0.5f; }
    float focusZoomAmount() const override { return 0.7f; }
    std::pair<int, int> GetProgress() const override { return {1, 1}; }
    void TutorialPrepare() override;
    void OnTutorialTargeted() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine SpawnCustomers();

    struct State {
        engine::Ref<BehaviourManager> firstCustomer;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
