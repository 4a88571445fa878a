#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "haptics": {kind: count} of the vibrations asked of the platform in this
// run, kind "one-shot" or an effect's name ("TICK"); empty when none.
void DumpHaptics(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
