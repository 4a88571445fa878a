#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "camera": {focus, focusing, zoom}: focus is the name of the object a
// temporary focus looks at, null while the camera follows the player (or
// looks at a fixed point, when focusing is still true); zoom is the rig's
// current zoom factor (1 at rest), null without a rig.
void DumpCamera(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
