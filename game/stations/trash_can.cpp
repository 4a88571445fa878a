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
    Container* c = Container::Of(other);
    if (!c) return;
    // A worker that stands still here gets no second entry: it must not be forgotten.
    if (st.currentPick.IsRunning() && st.visitor.get() != c) {
        const bool listed = std::any_of(st.waiting.begin(), st.waiting.end(), [c](auto& w) { return w.get() == c; });
        if (!listed) st.waiting.emplace_back(c);
        return;
    }
    RecycleItems(c);
}

void TrashCan::TriggerExited(engine::Collider& other) {
    Container* c = Container::Of(other);
    if (!c) return;
    std::erase_if(st.waiting, [c](auto& w) { return !w || w.get() == c; });
    // Only the visit being served ends; another character passing by stops nothing.
    if (st.visitor && st.visitor.get() != c) return;
    if (st.currentPick.IsRunning()) StopRoutine(st.currentPick);
    st.currentPick.Reset();
    st.visitor = engine::Ref<Container>();
    ServeNext();
}

void TrashCan::ServeNext() {
    while (!st.waiting.empty() && !st.currentPick.IsRunning()) {
        engine::Ref<Container> next = st.waiting.front();
        st.waiting.erase(st.waiting.begin());
        if (next) RecycleItems(next.get());
    }
}

void TrashCan::RecycleItems(Container* container) {
    if (!container || st.currentPick.IsRunning()) return;
    st.visitor = engine::Ref<Container>(container);
    st.currentPick = StartRoutine(Dispose(engine::Ref<Container>(container)));
}

engine::Routine TrashCan::Dispose(engine::Ref<Container> container) {
    bool waited = false;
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
            waited = true;
        }
        TrashDispenceEvent.Invoke();
    }
    st.visitor = engine::Ref<Container>();
    // Ended inside its own start, this routine's handle is still being stored: the next turn waits a frame.
    if (!waited && !st.waiting.empty()) co_await engine::NextFrame{};
    st.currentPick.Reset();
    ServeNext();
}

void TrashCan::Fields(engine::FieldVisitor& v) {
    v.Field("recycleRate", recycleRate);
    v.Field("collectPoint", collectPoint);
    v.Field("workerStandPos", workerStandPos);
    v.Field("exceptionTypes", exceptionTypes);
}

}  // namespace game
