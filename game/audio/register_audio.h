#pragma once

namespace game {

// Registers the sound types by name: the engine's clip, source and listener,
// the sound events, the audio manager and its pools, and the one-shot players.
void RegisterAudioTypes();

}  // namespace game
