#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "shop": [{name, level, nextPrice}] for every upgrade button, hidden ones
// too; nextPrice is null once the button is maxed.
void DumpShop(engine::Runtime& runtime, nlohmann::json& dump);

// "areas": [{name, state, owed}] for every unlockable area, hidden ones too:
// state "Locked", "InProgress" or "Finished"; owed is item type name → count
// still owed (the live zone's count while it is open, 0 once bought).
void DumpAreas(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
