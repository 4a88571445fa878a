#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "animals": [{spawner, alive, killed}] for every animal spawner in the
// scene, switched on or not, by name: its living animals and the kills
// this run.
void DumpAnimals(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
