#include "game/economy/economy_dump.h"

#include <nlohmann/json.hpp>

#include "engine/content/errors.h"
#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/core/game_resources.h"
#include "game/economy/cash_stack.h"
#include "game/economy/resource_collector.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

namespace {
constexpr const char* kCurrency = "inventories/Currency";
constexpr const char* kMoney = "Money";

int HeldMoney(engine::Runtime& runtime) {
    Inventory* currency = nullptr;
    try {
        currency = dynamic_cast<Inventory*>(engine::content::StoreOf(runtime).Load(kCurrency));
    } catch (const engine::ContentError&) {
        // Content was checked at start; a dump reports what it can.
    }
    if (!currency) return 0;
    for (const auto& [type, count] : currency->ContainerItems())
        if (type && type->Name == kMoney) return count;
    return 0;
}
}  // namespace

void DumpCashStacks(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json stacks = nlohmann::json::array();
    for (CashStack* s : runtime.FindObjectsOfType<CashStack>(true))
        stacks.push_back({{"name", s->Name()}, {"shown", s->ShownCount()}, {"stored", s->StoredAmount.Get()}});
    dump["cashStacks"] = stacks;
}

void DumpMoney(engine::Runtime& runtime, nlohmann::json& dump) {
    dump["cash"] = HeldMoney(runtime);
    dump["cashResource"] = Cash::ResourceObject ? Cash::Value() : 0;
    nlohmann::json zones = nlohmann::json::array();
    for (ResourceCollector* zone : runtime.FindObjectsOfType<ResourceCollector>(true)) {
        if (!zone->HasRequirement()) continue;
        nlohmann::json owed = nlohmann::json::object();
        for (const auto& [type, count] : zone->ContainerItems())
            if (type) owed[type->Name] = count;
        zones.push_back({{"name", zone->Name()}, {"owed", owed}});
    }
    dump["payZones"] = zones;
}

}  // namespace game
