#include "game/progression/progression_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/economy/resource_collector.h"
#include "game/progression/shop_button.h"
#include "game/progression/unlockable_area.h"

namespace game {

void DumpShop(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (ShopButton* b : runtime.FindObjectsOfType<ShopButton>(true)) {
        nlohmann::json price = nullptr;
        if (!b->IsMaxed()) price = b->NextLevelCost();
        all.push_back({{"name", b->UpgradeName()}, {"level", b->CurrentLevel()}, {"nextPrice", price}});
    }
    dump["shop"] = all;
}

void DumpAreas(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (UnlockableArea* a : runtime.FindObjectsOfType<UnlockableArea>(true)) {
        nlohmann::json owed = nlohmann::json::object();
        const ResourceCollector* zone = a->CollectArea();
        for (const UnlockResource& r : a->resource) {
            if (!r.type) continue;
            int n = r.Count;
            if (a->state == UnlockAreaState::Finished)
                n = 0;
            else if (zone && zone->HasRequirement())
                n = zone->LeftAmount(r.type);
            owed[r.type->Name] = n;
        }
        all.push_back({{"name", a->Name()}, {"state", NameOf(a->state)}, {"owed", owed}});
    }
    dump["areas"] = all;
}

}  // namespace game
