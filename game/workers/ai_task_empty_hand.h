#pragma once
// Takes a load that the full target cannot take to the trash can, then lets
// the target go.
#include "engine/core/fields.h"
#include "game/workers/ai_task.h"

namespace game {

class AITask_EmptyHand : public AITask {
public:
    static constexpr float kFinishDelay = 1.f;

    bool HasCondition() override;
    void StartTask() override;
    void FinishTask() override;
    void finish();

    static void Operations(engine::OperationTable& ops) { ops.Add("finish", &AITask_EmptyHand::finish); }
    void Fields(engine::FieldVisitor&) override {}

private:
    void onReach();
};

}  // namespace game
