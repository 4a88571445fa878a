#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "tutorial": {index, name, running, finished}: the index of the step being
// targeted or run (the saved one without a manager), that step's event name
// (null when there is none), whether it has begun, and whether the world's
// tutorial is done (true once the last step is).
void DumpTutorial(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
