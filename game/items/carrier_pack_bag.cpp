#include "game/items/carrier_pack_bag.h"

#include "game/economy/pickup_item_item.h"
#include "game/items/inventory.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"

namespace game {

void CarrierPack_Bag::PutItem(PickupItem_Item* item) {
    if (item) item->Deactive();
}

void CarrierPack_Bag::PutItem(ItemTransfer* item, ItemType*) {
    if (item) item->DeactivateObject();
}

ItemTransfer* CarrierPack_Bag::GetItem(ItemType* type) {
    ItemTransfer* templ = ItemTransfer::DropOf(type);
    return templ ? templ->Create(transform().Position(), engine::kForward) : nullptr;
}

}  // namespace game
