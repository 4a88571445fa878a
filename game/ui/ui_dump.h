#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "panels": the names of the open panels.
void DumpPanels(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
