#pragma once
// Collects trash: walks from plate to plate among those holding trash while
// the plates' zones load the worker, until its hands are full.
#include <vector>

#include "engine/core/fields.h"
#include "game/workers/ai_task.h"

namespace game {

class AITask_PickWaste : public AITask {
public:
    // A plate whose trash does not go down for this long (its zone serving
    // someone else) is left for another.
    static constexpr float kPlateWait = 2.f;

    IWorkerStand* currentStand() const { return st.currentStand.get(); }

    bool HasCondition() override;
    void StartTask() override { GetStand(); }
    void UpdateTask() override;
    void FinishTask() override;

    void Fields(engine::FieldVisitor&) override {}

private:
    void GetStand();
    void OnReach();
    static bool HasTrash(IWorkerStand* plate);

    struct State {
        engine::Ref<IWorkerStand> currentStand;
        bool reached = false;
        int lastCount = 0;
        float still = 0.f;
        std::vector<IWorkerStand*> plates;  // scratch of GetStand
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
