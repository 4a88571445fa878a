#pragma once
// Hands what the worker carries to the washing machine's stand (inside the
// trash can's reach too), then goes back to rest.
#include "engine/core/fields.h"
#include "game/workers/ai_task.h"

namespace game {

class AITask_DispenceItem : public AITask {
public:
    static constexpr float kHandOverTime = 1.f;

    bool HasCondition() override { return true; }
    void StartTask() override;
    void FinishTask() override;
    void GoToRest();

    static void Operations(engine::OperationTable& ops) { ops.Add("GoToRest", &AITask_DispenceItem::GoToRest); }
    void Fields(engine::FieldVisitor&) override {}

private:
    void GoToWash();
    void onReachTrash();
};

}  // namespace game
