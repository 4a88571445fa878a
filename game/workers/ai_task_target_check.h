#pragma once
// Chooses a stand with room for the worker to serve, looking again every
// 0.4 s; with nothing to serve the worker waits at its rest position.
#include <vector>

#include "engine/core/fields.h"
#include "game/items/item_hoarder.h"
#include "game/workers/ai_task.h"

namespace game {

class AITask_TargetCheck : public AITask {
public:
    static constexpr float kCheckRate = 0.4f;

    // Factory picks from the active factories, any other kind from the shelves.
    HoarderType targetHoarder = HoarderType::Factory;

    const std::vector<engine::Ref<IWorkerStand>>& availablePoint() const { return st.Get(); }

    void InitiateTask(NavigationMovement* motor, Container* container, AITaskData* data) override;
    bool HasCondition() override { return Target() == nullptr; }
    void StartTask() override;
    void FinishTask() override;
    void Check();
    void SetTarget(IWorkerStand* t);

    static void Operations(engine::OperationTable& ops) { ops.Add("Check", &AITask_TargetCheck::Check); }
    void Fields(engine::FieldVisitor& v) override { v.Field("targetHoarder", targetHoarder); }

private:
    engine::RuntimeOnly<std::vector<engine::Ref<IWorkerStand>>> st;
};

}  // namespace game
