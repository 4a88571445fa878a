#include "game/workers/ai_task_dispence_item.h"

#include "game/core/interfaces.h"
#include "game/items/container.h"

namespace game {

void AITask_DispenceItem::StartTask() {
    Container* c = container();
    if (!c || c->ItemCount() == 0)
        GoToRest();
    else
        GoToWash();
}

void AITask_DispenceItem::GoToWash() {
    WalkTo(AITaskData::WashStationPos.get(), [this] { onReachTrash(); });
}

void AITask_DispenceItem::onReachTrash() {
    Invoke("GoToRest", kHandOverTime);
}

void AITask_DispenceItem::GoToRest() {
    if (!Running()) return;
    // Still holding what the stations could not take yet (the sink busy, the
    // can serving someone): stay at it rather than stand at rest full-handed.
    Container* c = container();
    if (c && c->ItemCount() > 0) {
        GoToWash();
        return;
    }
    WalkTo(restPos());
}

void AITask_DispenceItem::FinishTask() {
    CancelInvoke();
}

}  // namespace game
