#include "game/workers/ai_task_fill_hoarder.h"

#include "engine/core/time.h"
#include "game/core/interfaces.h"
#include "game/customers/navigation_movement.h"
#include "game/items/container.h"

namespace game {

bool AITask_FillHoarder::HasCondition() {
    IWorkerStand* target = Target();
    Container* c = container();
    if (!target || !c) return false;
    const int held = c->getItemCount(target->Type());
    const AITaskData* d = data();
    return held >= c->GetInventory()->Maxcapacity() || st.hasStarted || (held > 0 && d && d->DeliverPartialLoad.Get());
}

void AITask_FillHoarder::StartTask() {
    IWorkerStand* target = Target();
    st.timer = 0.f;
    st.reached = false;
    st.hasStarted = true;
    if (NavigationMovement* m = motor()) m->SetSpeedMultiplier(speedMultiplier);
    if (!target) return;
    WalkTo(StandPos(*target), [this] { st.reached = true; });
}

void AITask_FillHoarder::UpdateTask() {
    if (!st.hasStarted) return;
    IWorkerStand* target = Target();
    Container* c = container();
    if (!target || !c) {
        End();
        return;
    }
    if (st.reached) st.timer += engine::Time::DeltaTime();
    if (c->getItemCount(target->Type()) == 0 || st.timer > maxStandDuration) {
        End();
        ClearTarget();
    }
}

void AITask_FillHoarder::End() {
    st.reached = false;
    st.hasStarted = false;
    if (AITaskData* d = data()) d->DeliverPartialLoad = false;
}

void AITask_FillHoarder::FinishTask() {
    if (NavigationMovement* m = motor()) m->SetSpeedMultiplier(1.f);
    // A delivery cut short by another task is over: the next target needs a full load again.
    End();
}

}  // namespace game
