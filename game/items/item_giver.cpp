/*
 * Passes the authored type and count to the inventory on a click, or does nothing if either
 * reference is unset.
 */
#include "game/items/item_giver.h"

#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

void ItemGiver::Click() {
    if (targetInventory && type) targetInventory->TryAdd(type, count);
}

void ItemGiver::Fields(engine::FieldVisitor& v) {
    v.Field("type", type);
    v.Field("count", count);
    v.Field("targetInventory", targetInventory);
}

}  // namespace game
