#pragma once

namespace game {

// Registers the sound types by name: the sound events, the audio manager and
// its pools, and the players. Idempotent.
void RegisterAudioTypes();

}  // namespace game
