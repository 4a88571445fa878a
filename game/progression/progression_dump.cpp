#include "game/progression/progression_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/progression/shop_button.h"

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

}  // namespace game
