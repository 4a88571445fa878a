#pragma once

namespace game {

// Registers the shared values, events, resources, lifecycle, pools and
// utilities by name. Idempotent.
void RegisterCoreTypes();

}  // namespace game
