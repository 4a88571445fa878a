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
    auto& waiting = st.waiting;
    waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                 [c](const engine::Ref<Container>& w) { return !w || w.get() == c; }),
                  waiting.end());
    // Only the visit being served ends; another character passing by stops nothing.
    if (st.visitor && st.visitor.get() != c) return;
    if (st.currentPick.IsRunning()) StopRoutine(st.currentPick);
    st.currentPick.Reset();
    st.visitor = engine::Ref<Container>();
    ServeNext();
}

void TrashCan::ServeNext() {
    auto& waiting = st.waiting;
    while (!waiting.empty() && !st.currentPick.IsRunning()) {
        engine::Ref<Container> next = waiting.front();
        waiting.erase(waiting.begin());
        if (next) RecycleItems(next.get());
    }
}

void TrashCan::RecycleItems(Container* container) {
    if (!container) return;
    if (st.currentPick.IsRunning()) {
        // Someone standing in it while another is served would otherwise
        // never be served: it does not come in again.
        if (container == st.visitor.get()) return;
        for (const engine::Ref<Container>& w : st.waiting)
            if (w.get() == container) return;
        st.waiting.emplace_back(container);
        return;
    }
    st.visitor = engine::Ref<Container>(container);
    st.currentPick = StartRoutine(Dispose(engine::Ref<Container>(container)));
}

engine::Routine TrashCan::Dispose(engine::Ref<Container> container) {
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
    st.currentPick.Reset();
    st.visitor = engine::Ref<Container>();
    ServeNext();
}

void TrashCan::Fields(engine::FieldVisitor& v) {
    v.Field("recycleRate", recycleRate);
    v.Field("collectPoint", collectPoint);
    v.Field("workerStandPos", workerStandPos);
    v.Field("exceptionTypes", exceptionTypes);
}

}  // namespace game
