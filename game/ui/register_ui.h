#pragma once

namespace game {

// Registers the interface panel and settings types by name.
void RegisterUiTypes();

}  // namespace game
