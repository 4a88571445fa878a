#include "game/workers/ai_task_target_check.h"

#include "engine/core/random.h"
#include "game/core/interfaces.h"
#include "game/items/container.h"

namespace game {

void AITask_TargetCheck::InitiateTask(NavigationMovement* m, Container* c, AITaskData* d) {
    AITask::InitiateTask(m, c, d);
    st.clear();
}

void AITask_TargetCheck::StartTask() {
    InvokeRepeating("Check", 0.f, kCheckRate);
}

void AITask_TargetCheck::FinishTask() {
    CancelInvoke("Check");
}

void AITask_TargetCheck::Check() {
    // A call already due when the task was finished must not choose again.
    if (!Running()) return;
    auto& source = targetHoarder == HoarderType::Factory ? AITaskData::ActiveFactories() : AITaskData::ActiveShelves();
    auto& available = st.Get();
    available.clear();
    for (auto& s : source) {
        IWorkerStand* stand = s.get();
        if (Usable(stand) && stand->TotalFreeSpace() > 0) available.push_back(s);
    }
    if (available.empty()) {
        WalkTo(restPos());
        return;
    }
    SetTarget(available[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(available.size()) - 1))].get());
}

void AITask_TargetCheck::SetTarget(IWorkerStand* t) {
    AITaskData* d = data();
    if (!d) return;
    d->TargetFactory = engine::Ref<IWorkerStand>(t);
    Container* c = container();
    if (!c) return;
    engine::Ref<AITaskData> owner(d);
    c->PickExtraCondition = [owner](ItemType* type) {
        AITaskData* data = owner.get();
        IWorkerStand* target = data ? data->TargetFactory.get() : nullptr;
        return target && type == target->Type();
    };
}

}  // namespace game
