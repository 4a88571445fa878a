#pragma once

namespace engine {

// Registers the  module's content types by name. Idempotent.
void RegisterPhysicsTypes();

}  // namespace engine
