#pragma once

namespace engine {

// Registers the animation module's content types by name. Idempotent.
void RegisterAnimTypes();

}  // namespace engine
