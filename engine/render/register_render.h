#pragma once

namespace engine {

// Registers the render module's content types by name. Idempotent.
void RegisterRenderTypes();

}  // namespace engine
