/*
 * Writes the item state of one runtime into a JSON dump, for tools or tests to read. Each function
 * builds its own part separately and attaches it at the end, so the parts for inventories, the
 * player's container and the stockpiles do not depend on one another.
 */
#include "game/items/items_dump.h"

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"
#include "game/player/player_controller.h"

namespace game {

void DumpInventories(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::object();
    for (engine::Asset* a :
         engine::content::StoreOf(runtime).LoadAll(engine::TypeRegistry::AssetNamesOf<Inventory>())) {
        auto* inventory = dynamic_cast<Inventory*>(a);
        if (!inventory) continue;
        // A default-constructed json value is null; starting from an object keeps an inventory
        // without items as an empty object.
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [type, count] : inventory->ContainerItems())
            if (type) counts[type->Name] = count;
        all[inventory->Name()] = counts;
    }
    dump["inventories"] = all;
}

void DumpCarried(engine::Runtime& runtime, nlohmann::json& dump) {
    auto* pc = runtime.FindObjectOfType<PlayerController>();
    Container* c = pc ? pc->GetComponent<Container>() : nullptr;
    if (!c) return;
    nlohmann::json carried = nlohmann::json::object();
    Inventory* inventory = c->GetInventory();
    // Types with a count of zero are left out here, while DumpInventories keeps them.
    for (const auto& [type, count] : inventory->ContainerItems())
        if (type && count > 0) carried[type->Name] = count;
    carried["capacity"] = inventory->Maxcapacity();
    // Indexing adds this beside whatever the player's section already holds; a section assigned
    // afterwards would replace it.
    dump["player"]["carried"] = carried;
}

void DumpStockpiles(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (ItemHoarder* h : runtime.FindObjectsOfType<ItemHoarder>(true))
        all.push_back({{"name", h->Name()},
                       {"type", h->Type() ? h->Type()->Name : ""},
                       {"count", h->ItemCount()},
                       {"capacity", h->Max()},
                       {"kind", EnumInfoOf(h->type).NameOf(static_cast<int>(h->type))}});
    dump["stockpiles"] = all;
}

}  // namespace game
