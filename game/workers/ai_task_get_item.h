#pragma once
// Fetches the target's item type: walks to its provider and paces the
// provider's stand positions while the provider's zone loads the worker.
#include "engine/core/fields.h"
#include "game/workers/ai_task.h"

namespace game {

class ItemType;

class AITask_GetItem : public AITask {
public:
    IWorkerStand* targetStand() const { return st.targetStand.get(); }
    int currentStepIndex() const { return st.currentStepIndex; }

    // Waiting this long at a provider that stays empty, holding nothing, gives the target up:
    // nobody may be making what it waits for.
    static constexpr float kEmptyProviderPatience = 8.f;
    // Holding part of a load, this long at a provider that stays empty sends the
    // part on: a slow or stopped station must not keep its carrier waiting.
    static constexpr float kPartialLoadPatience = 5.f;

    bool HasCondition() override { return Target() != nullptr; }
    void StartTask() override;
    void UpdateTask() override;

    void Fields(engine::FieldVisitor&) override {}

private:
    void OnReach();

    struct State {
        engine::Ref<IWorkerStand> targetStand;
        int currentStepIndex = 0;
        float emptyFor = 0.f;
        // Types already reported as having no provider, so the log says it once.
        std::vector<const ItemType*> reported;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
