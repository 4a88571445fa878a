#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "shop": [{name, level, nextPrice}] for every upgrade button, hidden ones
// too; nextPrice is null once the button is maxed.
void DumpShop(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
