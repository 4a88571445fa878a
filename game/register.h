#pragma once

namespace game {

// Registers every component and data-asset type of the game by name, and
// points the item catalogue at the resource store. Call once before content loads.
void RegisterGameTypes();

}  // namespace game
