/*
 * Supplies what the concrete stockpiles share: a standing point for workers, registration with
 * AITaskData by kind, and helpers that raise the item events. Created works out the point, while
 * registration waits for a separate Initiate call, which content can bind as an operation.
 */
#include "game/items/item_hoarder.h"

#include "engine/core/log.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

// The numbers must match the HoarderType enumerators, since the two lists are written separately.
const engine::EnumInfo& EnumInfoOf(HoarderType) {
    static const engine::EnumInfo info{{{"Factory", 0}, {"Shelf", 1}, {"Provider", 2}}};
    return info;
}

void ItemHoarder::Created() {
    // The offset is added along world axes, so turning the object does not turn it. The height is
    // then dropped: a stockpile at (3, 1, 4) with offset (1, 0, 0) gives (4, 0, 4).
    engine::Vector3 p = transform().Position() + workerLocalPos;
    p.y = 0.f;
    workerStand = {p};
}

void ItemHoarder::Enabled() {
    activeEvent.Invoke();
}

void ItemHoarder::Initiate() {
    if (ignoreWorker) return;
    switch (type) {
        case HoarderType::Factory:
            AITaskData::AddActiveFactory(this);
            break;
        case HoarderType::Shelf:
            AITaskData::AddActiveShelf(this);
            break;
        case HoarderType::Provider:
            // A refusal is only logged. The item type may be unset, so the message tests it before
            // reading its name.
            if (!AITaskData::AddProvider(this))
                engine::Log::Warning("ItemHoarder '" + Name() + "': a provider of " +
                                     (itemType ? itemType->Name : std::string("no type")) +
                                     " is already registered");
            break;
    }
}

void ItemHoarder::CallItemAddEvent() {
    if (ItemAddEvent.HasSubscribers()) ItemAddEvent.Invoke();
}
void ItemHoarder::CallItemUseEvent() {
    if (ItemUseEvent.HasSubscribers()) ItemUseEvent.Invoke();
}
void ItemHoarder::CallTutorialAddEvent() {
    if (ItemTutorialAddEvent.HasSubscribers()) ItemTutorialAddEvent.Invoke();
}

void ItemHoarder::Fields(engine::FieldVisitor& v) {
    v.Field("Type", itemType);
    v.Field("workerLocalPos", workerLocalPos);
    v.Field("capacity", capacity);
    v.Field("ignoreWorker", ignoreWorker);
    v.Field("type", type);
}

}  // namespace game
