#pragma once

namespace engine {

// Registers the physics module's content types by name. Idempotent.
void RegisterPhysicsTypes();

}  // namespace engine
