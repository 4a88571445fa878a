#include "game/stations/trash_can.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/core/interfaces.h"
#include "game/items/container.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"

namespace game {

void TrashCan::Created() {
    st.allItems.clear();
    for (ItemType* t : ItemType::Catalogue())
        if (std::find(exceptionTypes.begin(), exceptionTypes.end(), t) == exceptionTypes.end())
            st.allItems.push_back(t);
}

void TrashCan::Started() {
    AITaskData::SetTrashCanPos(StandPos());
}

void TrashCan::TriggerEntered(engine::Collider& other) {
    if (Container* c = Container::Of(other)) RecycleItems(c);
}

void TrashCan::TriggerExited(engine::Collider& other) {
    Container* c = Container::Of(other);
    if (!c) return;
    st.waiting.Remove(c);
    // Only the visit being served ends; another character passing by stops nothing.
    if (st.visitor && st.visitor.get() != c) return;
    if (st.currentPick.IsRunning()) StopRoutine(st.currentPick);
    st.currentPick.Reset();
    st.visitor = engine::Ref<Container>();
    if (Container* next = st.waiting.TakeNext()) RecycleItems(next);
}

void TrashCan::RecycleItems(Container* container) {
    if (!container) return;
    if (st.currentPick.IsRunning()) {
        if (st.visitor.get() != container) st.waiting.Add(container);
        return;
    }
    st.visitor = engine::Ref<Container>(container);
    st.currentPick = StartRoutine(Dispose(engine::Ref<Container>(container)));
}

engine::Routine TrashCan::Dispose(engine::Ref<Container> container) {
    // The visit, then those who came in meanwhile and are still inside.
    while (container) {
        for (ItemType* type : st.allItems) {
            while (container && container->getItemCount(type) >= 1) {
                ItemTransfer* item = container->GetItem(type);
                if (item) {
                    engine::Ref<engine::Transform> point = collectPoint;
                    const engine::Vector3 fallback = transform().Position();
                    item->Goto([point, fallback] { return point ? point->Position() : fallback; },
                               [](ItemTransfer* landed) { landed->DeactivateObject(); }, engine::Vector3(0.f), 1.f);
                }
                co_await engine::Seconds{recycleRate};
            }
            TrashDispenceEvent.Invoke();
        }
        container = engine::Ref<Container>(st.waiting.TakeNext());
        st.visitor = container;
    }
    st.currentPick.Reset();
}

void TrashCan::Fields(engine::FieldVisitor& v) {
    v.Field("recycleRate", recycleRate);
    v.Field("collectPoint", collectPoint);
    v.Field("workerStandPos", workerStandPos);
    v.Field("exceptionTypes", exceptionTypes);
}

}  // namespace game
