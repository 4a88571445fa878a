/*
 * Makes the audio asset and component types known to the type registry, which handles content
 * types by name.
 */
#include "engine/audio/register_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"

namespace engine {

void RegisterAudioTypes() {
    TypeRegistry::RegisterAsset<AudioClip>();
    TypeRegistry::RegisterComponent<AudioSource>();
    TypeRegistry::RegisterComponent<AudioListener>();
}

}  // namespace engine
