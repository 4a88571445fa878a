#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "inventories": {inventory name: {item name: count}} for every inventory of
// the content, an empty object for an empty one.
void DumpInventories(engine::Runtime& runtime, nlohmann::json& dump);

// "player.carried": {item name: count, "capacity": n} of the player's
// container; nothing without a player. Call after the player's section.
void DumpCarried(engine::Runtime& runtime, nlohmann::json& dump);

// "stockpiles": [{name, type, count, capacity, kind}] with one entry per
// stockpile of the loaded scenes, hidden ones too.
void DumpStockpiles(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
