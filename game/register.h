#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// Registers every component and data-asset type by name: each engine module's,
// then each game folder's (`Register<Folder>Types()` in the folder's
// register_<folder>.h). Call once before content loads.
void RegisterGameTypes();

// The executable's hooks into the game, so that it needs no other game header.

// There is a window to draw with (also an offscreen one) and the boot scene
// is loaded. Throws ContentError when content needed for drawing is broken.
void WindowReady(engine::Runtime& runtime);
// From the next frame a bot plays through a synthetic finger; real pointer
// input is ignored from now on. With standStillAfterHires > 0 the bot stops
// acting once that many workers are hired.
void StartAutoplay(engine::Runtime& runtime, int standStillAfterHires = 0);
// Adds the game's sections to the state dump, each folder its own, beside the
// executable's scene, frame, time and prefs.
void DumpState(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
