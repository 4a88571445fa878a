#pragma once

namespace engine {

// Registers the interface module's content types by name, and the properties
// clips animate on them. Idempotent.
void RegisterUiTypes();

}  // namespace engine
