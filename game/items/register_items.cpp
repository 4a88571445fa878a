#include "game/items/register_items.h"

#include "engine/content/registry.h"
#include "game/items/carrier_pack_bag.h"
#include "game/items/carrier_pack_stack.h"
#include "game/items/container.h"
#include "game/items/hoarder_based_activator.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"
#include "game/items/interact_zone_timed.h"
#include "game/items/inventory.h"
#include "game/items/inventory_max_notif.h"
#include "game/items/item_droper.h"
#include "game/items/item_giver.h"
#include "game/items/item_hoarder_actual.h"
#include "game/items/item_hoarder_virtual.h"
#include "game/items/item_shelf.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/items/stockpile_starter.h"

namespace game {

void RegisterItemsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterAsset<ItemType>();
    TypeRegistry::RegisterAsset<Inventory>();
    TypeRegistry::RegisterComponent<ItemTransfer>();
    TypeRegistry::RegisterComponent<Container>();
    TypeRegistry::RegisterComponent<CarrierPack_Stack>();
    TypeRegistry::RegisterComponent<CarrierPack_Bag>();
    TypeRegistry::RegisterComponent<ItemHoarder_Actual>();
    TypeRegistry::RegisterComponent<ItemHoarder_Virtual>();
    TypeRegistry::RegisterComponent<HoarderBasedActivator>();
    TypeRegistry::RegisterComponent<InventoryMaxNotif>();
    TypeRegistry::RegisterComponent<HoarderFiller>();
    TypeRegistry::RegisterComponent<HoarderEmptier>();
    TypeRegistry::RegisterComponent<InteractZone>();
    TypeRegistry::RegisterComponent<InteractZone_timed>();
    TypeRegistry::RegisterComponent<ItemShelf>();
    TypeRegistry::RegisterComponent<ItemGiver>();
    TypeRegistry::RegisterComponent<ItemDroper>();
    TypeRegistry::RegisterComponent<StockpileStarter>();
}

}  // namespace game
