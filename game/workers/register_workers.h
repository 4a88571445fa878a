#pragma once

namespace game {

// Registers the workers' record, task manager, task kinds and spawners by name. Idempotent.
void RegisterWorkersTypes();

}  // namespace game
