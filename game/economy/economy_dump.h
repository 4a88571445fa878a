#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "cashStacks": [{name, shown, stored}] for every cash stack of the loaded
// scenes, hidden ones too.
void DumpCashStacks(engine::Runtime& runtime, nlohmann::json& dump);

// "cash": the Money held in the currency inventory; "cashResource": the
// Cash resource's value; "payZones": [{name, owed: {type: count}}] for every
// pay zone of the loaded scenes that has a price.
void DumpMoney(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
