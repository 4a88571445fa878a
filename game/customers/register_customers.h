#pragma once

namespace game {

// Registers the customers, their steps, the spawner and the desks by name. Idempotent.
void RegisterCustomersTypes();

}  // namespace game
