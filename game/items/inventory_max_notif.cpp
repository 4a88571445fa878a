#include "game/items/inventory_max_notif.h"

#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

void InventoryMaxNotif::Created() {
    if (!target) return;
    // Start from the opposite state, so the first check always plays its clip.
    isMaxed = target->HasSpace();
    Check();
    target->InventoryUpdateEvent().Add(this, &InventoryMaxNotif::Updated);
    target->MaxCapacityEvent.Add(this, &InventoryMaxNotif::Notification);
    // More room (or less) changes fullness without any item moving.
    target->CapacityChangeEvent.Add(this, &InventoryMaxNotif::Check);
}

void InventoryMaxNotif::Check() {
    bool full = !target->HasSpace();
    if (full == isMaxed) return;
    isMaxed = full;
    if (AnimationPlayer* a = anim.get()) a->Activate(full);
}

void InventoryMaxNotif::Notification() {
    if (AnimationPlayer* a = anim.get()) a->Notif();
}

void InventoryMaxNotif::Fields(engine::FieldVisitor& v) {
    v.Field("target", target);
    v.Field("anim", anim);
}

}  // namespace game
