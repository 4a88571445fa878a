#pragma once

namespace engine {

// Registers the audio module's content types by name. Idempotent.
void RegisterAudioTypes();

}  // namespace engine
