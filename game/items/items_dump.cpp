#include "game/items/items_dump.h"

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "game/items/inventory.h"

namespace game {

void DumpInventories(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::object();
    for (engine::Asset* a :
         engine::content::StoreOf(runtime).LoadAll(engine::TypeRegistry::AssetNamesOf<Inventory>())) {
        auto* inventory = dynamic_cast<Inventory*>(a);
        if (!inventory) continue;
        nlohmann::json counts = nlohmann::json::object();
        for (const auto& [type, count] : inventory->ContainerItems())
            if (type) counts[type->Name] = count;
        all[inventory->Name()] = counts;
    }
    dump["inventories"] = all;
}

}  // namespace game
