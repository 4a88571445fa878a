#include "game/economy/economy_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"

namespace game {

void DumpCashStacks(engine::Runtime&, nlohmann::json&) {}

void DumpMoney(engine::Runtime&, nlohmann::json&) {}

}  // namespace game
