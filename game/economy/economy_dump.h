#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "cashStacks": [{name, shown, stored}] for every cash stack of the loaded
// scenes, hidden ones too.
void DumpCashStacks(engine::Runtime& runtime, nlohmann::json& dump);

// "cash": the money the player holds; "payZones": [{name, owed}].
void DumpMoney(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
