#pragma once

namespace game {

// Registers the camera and other presentation types by name. Idempotent.
void RegisterPresentationTypes();

}  // namespace game
