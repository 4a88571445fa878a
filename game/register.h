#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// Registers every component and data-asset type of the game by name, and
// points the item catalogue at the resource store. Call once before content loads.
void RegisterGameTypes();

// The executable's hooks into the game, so that it needs no other game header.

// There is a window to draw with (also an offscreen one) and the boot scene
// is loaded. Throws ContentError when content needed for drawing is broken.
void WindowReady(engine::Runtime& runtime);
// Adds the game's sections to the state dump, each folder its own, beside the
// executable's scene, frame, time and prefs.
void DumpState(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
