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
    const int load = c->getItemCount(target->Type());
    // Hands full of something else as well is as big a load as will come: waiting
    // at the provider for more would hold the worker, and the zone, for good.
    const bool full = load >= c->GetInventory()->Maxcapacity() || (load > 0 && !c->HasStoreSpace());
    return full || st.hasStarted;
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
}

void AITask_FillHoarder::FinishTask() {
    if (NavigationMovement* m = motor()) m->SetSpeedMultiplier(1.f);
    // A delivery cut short by another task is over: the next target needs a full load again.
    End();
}

}  // namespace game
