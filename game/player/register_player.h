#pragma once

namespace game {

// Registers the player's components and assets by name. Call with the other
// registrations, before content loads.
void RegisterPlayerTypes();

}  // namespace game
