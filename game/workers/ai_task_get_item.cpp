#include "game/workers/ai_task_get_item.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/core/interfaces.h"
#include "game/items/item_type.h"

namespace game {

void AITask_GetItem::StartTask() {
    IWorkerStand* target = Target();
    if (!target) return;
    ItemType* type = target->Type();
    auto& providers = AITaskData::materialProviders();
    auto it = providers.find(type);
    IWorkerStand* provider = it != providers.end() ? it->second.get() : nullptr;
    if (!Usable(provider)) {
        // A scene without a provider for the type: drop the stand rather than wait forever.
        if (std::find(st.reported.begin(), st.reported.end(), type) == st.reported.end()) {
            st.reported.push_back(type);
            engine::Log::Error("AITask_GetItem on '" + gameObject()->Name() + "': no provider of item type '" +
                               (type ? type->Name : std::string("none")) + "' for its target");
        }
        st.targetStand = engine::Ref<IWorkerStand>();
        ClearTarget();
        return;
    }
    st.targetStand = engine::Ref<IWorkerStand>(provider);
    st.currentStepIndex = 0;
    st.emptyFor = 0.f;
    WalkTo(StandPos(*provider, 0), [this] { OnReach(); });
}

void AITask_GetItem::UpdateTask() {
    // The provider went away under the worker: choose again.
    if (st.targetStand.Unchecked() && !Usable(st.targetStand.get())) {
        st.targetStand = engine::Ref<IWorkerStand>();
        ClearTarget();
        return;
    }
    IWorkerStand* provider = st.targetStand.get();
    Container* c = container();
    const bool waiting = provider && provider->ItemCount() == 0 && c;
    st.emptyFor = waiting ? st.emptyFor + engine::Time::DeltaTime() : 0.f;
    if (!waiting) return;
    const int held = c->getItemCount(provider->Type());
    if (held == 0 && c->GetInventory()->currentCount() == 0 && st.emptyFor > kEmptyProviderPatience) {
        st.targetStand = engine::Ref<IWorkerStand>();
        ClearTarget();
    } else if (held > 0 && st.emptyFor > kPartialLoadPatience) {
        if (AITaskData* d = data()) d->DeliverPartialLoad = true;
    }
}

void AITask_GetItem::OnReach() {
    IWorkerStand* provider = st.targetStand.get();
    if (!Usable(provider)) return;
    const int count = static_cast<int>(provider->Stands().size());
    if (count <= 1) return;
    st.currentStepIndex = (st.currentStepIndex + 1) % count;
    WalkTo(StandPos(*provider, st.currentStepIndex), [this] { OnReach(); });
}

}  // namespace game
