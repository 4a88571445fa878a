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

// "unlockPops": names of the bought areas whose things are popping in now,
// and "popups": the texts floating over the world ("Area 3").
void DumpPresentation(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
