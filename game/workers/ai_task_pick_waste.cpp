#include "game/workers/ai_task_pick_waste.h"

#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/core/interfaces.h"
#include "game/items/container.h"

namespace game {

bool AITask_PickWaste::HasTrash(IWorkerStand* plate) {
    return Usable(plate) && plate->ItemCount() > 0;
}

bool AITask_PickWaste::HasCondition() {
    Container* c = container();
    if (!c || !c->HasStoreSpace()) return false;
    for (auto& w : AITaskData::WasteSpawners())
        if (HasTrash(w.get())) return true;
    return false;
}

void AITask_PickWaste::GetStand() {
    st.reached = false;
    st.still = 0.f;
    // Only plates that still hold trash: an emptied plate may stay listed for a
    // moment, and waiting on it would never end.
    std::vector<IWorkerStand*>& plates = st.plates;
    plates.clear();
    for (auto& w : AITaskData::WasteSpawners())
        if (HasTrash(w.get())) plates.push_back(w.get());
    if (plates.empty()) {
        st.currentStand = engine::Ref<IWorkerStand>();
        return;
    }
    IWorkerStand* plate = plates[static_cast<size_t>(engine::Random::Int(0, static_cast<int>(plates.size()) - 1))];
    st.currentStand = engine::Ref<IWorkerStand>(plate);
    st.lastCount = plate->ItemCount();
    WalkTo(StandPos(*plate), [this] { OnReach(); });
}

void AITask_PickWaste::OnReach() {
    st.reached = true;
    st.still = 0.f;
}

void AITask_PickWaste::UpdateTask() {
    IWorkerStand* plate = st.currentStand.get();
    if (!HasTrash(plate)) {
        GetStand();
        return;
    }
    if (!st.reached) return;
    const int count = plate->ItemCount();
    if (count != st.lastCount) {
        st.lastCount = count;
        st.still = 0.f;
    } else if ((st.still += engine::Time::DeltaTime()) > kPlateWait) {
        GetStand();
    }
}

void AITask_PickWaste::FinishTask() {
    st.currentStand = engine::Ref<IWorkerStand>();
    st.reached = false;
}

}  // namespace game
