#include "game/economy/pickup_item_currency.h"

#include "engine/core/log.h"
#include "game/economy/money_pop_up.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

void PickupItem_Currency::Collect(Container*) {
    // Back in its pool, it has nothing left to give.
    if (!gameObject()->ActiveSelf()) return;
    if (!targetInventory || !type) {
        engine::Log::Error("PickupItem_Currency '" + Name() + "': " +
                           (targetInventory ? "type is not set (expected an ItemType)"
                                            : "targetInventory is not set (expected an Inventory)") +
                           "; it stays where it lies");
        return;
    }
    if (MoneyPopUp* popup = collect_popup.get())
        popup->Create(transform().Position(), Value(), nullptr, kPopUpFadeDelay);
    targetInventory->TryAdd(type, Value());
    Deactive();
}

void PickupItem_Currency::Fields(engine::FieldVisitor& v) {
    PickupItem::Fields(v);
    v.Field("type", type);
    v.Field("targetInventory", targetInventory);
    v.Field("collect_popup", collect_popup);
}

}  // namespace game
