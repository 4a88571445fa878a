#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "player": {"position": [x, y, z]} while there is a player, else empty.
void DumpPlayer(engine::Runtime& runtime, nlohmann::json& dump);

// "tools": the owned tool kinds by name, in their enumeration order.
void DumpTools(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
