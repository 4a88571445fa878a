#pragma once

namespace engine {

// Registers the navigation module's content types by name. Idempotent.
void RegisterNavTypes();

}  // namespace engine
