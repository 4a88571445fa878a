#include "game/workers/ai_task_empty_hand.h"

#include "game/core/interfaces.h"
#include "game/items/container.h"

namespace game {

bool AITask_EmptyHand::HasCondition() {
    IWorkerStand* target = Target();
    return target && target->TotalFreeSpace() <= 0;
}

void AITask_EmptyHand::StartTask() {
    IWorkerStand* target = Target();
    Container* c = container();
    if (target && c && c->getItemCount(target->Type()) > 0) {
        WalkTo(AITaskData::TrashCanPos.get(), [this] { onReach(); });
        return;
    }
    ClearTarget();
}

void AITask_EmptyHand::onReach() {
    Invoke("finish", kFinishDelay);
}

void AITask_EmptyHand::finish() {
    // Pending from an earlier run, it must not drop a target chosen since.
    if (Running()) ClearTarget();
}

void AITask_EmptyHand::FinishTask() {
    CancelInvoke("finish");
}

}  // namespace game
