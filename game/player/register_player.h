#pragma once

namespace game {

// Registers the player's components and assets (and the engine physics and
// render types its template uses) by name. Call with the other registrations.
void RegisterPlayerTypes();

}  // namespace game
