#include "game/items/register_items.h"

#include "engine/content/registry.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

void RegisterItemsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterAsset<ItemType>();
    TypeRegistry::RegisterAsset<Inventory>();
}

}  // namespace game
