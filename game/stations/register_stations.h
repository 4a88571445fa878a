#pragma once

namespace game {

// Registers the stations (factories, tables, seats, disposal) by name. Idempotent.
void RegisterStationsTypes();

}  // namespace game
