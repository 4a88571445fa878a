#include "game/workers/ai_task_target_check.h"

#include <algorithm>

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
    // What is still on hand goes first: to a stand of its type with room, or
    // through a full one to the trash can. Held on to, it would fill the hands
    // at a provider of another type, and the worker would wait there for good.
    if (Container* c = container(); c && c->ItemCount() > 0) {
        const auto held = [c](const engine::Ref<IWorkerStand>& s) {
            IWorkerStand* stand = s.get();
            return stand && stand->Type() && c->getItemCount(stand->Type()) > 0;
        };
        if (std::any_of(available.begin(), available.end(), held)) {
            std::erase_if(available, [&](const engine::Ref<IWorkerStand>& s) { return !held(s); });
        } else {
            for (auto& s : source)
                if (Usable(s.get()) && held(s)) {
                    SetTarget(s.get());
                    return;
                }
        }
    }
    if (available.empty()) {
        WalkTo(restPos());
        return;
    }
    // Stands whose provider has something to fetch come first: a random pick of a
    // product nobody is making would leave the worker waiting while others run dry.
    auto& providers = AITaskData::materialProviders();
    const auto stocked = [&](const engine::Ref<IWorkerStand>& s) {
        auto it = providers.find(s.get() ? s.get()->Type() : nullptr);
        return it != providers.end() && it->second.get() && it->second.get()->ItemCount() > 0;
    };
    if (std::any_of(available.begin(), available.end(), stocked))
        std::erase_if(available, [&](const engine::Ref<IWorkerStand>& s) { return !stocked(s); });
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
