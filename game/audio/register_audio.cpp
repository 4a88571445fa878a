#include "game/audio/register_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "game/audio/audio_events.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_player.h"

namespace game {

void RegisterAudioTypes() {
    using engine::TypeRegistry;
    // The engine's own audio types, so sound content loads with these alone
    // (registering a type twice under its name is harmless).
    TypeRegistry::RegisterAsset<engine::AudioClip>();
    TypeRegistry::RegisterComponent<engine::AudioSource>();
    TypeRegistry::RegisterComponent<engine::AudioListener>();

    TypeRegistry::RegisterAsset<HyperAudioEvent_Simple>();
    TypeRegistry::RegisterAsset<HyperAudioEvent_Random>();
    TypeRegistry::RegisterAsset<HyperAudioEvent_Sequenced>();
    TypeRegistry::RegisterAsset<HyperAudioEvent_loop>();
    TypeRegistry::RegisterComponent<AudioManager>();
    TypeRegistry::RegisterComponent<AudioSourcePool>();
    TypeRegistry::RegisterComponent<AudioPlayer>();
    TypeRegistry::RegisterComponent<AnimatorAudioPlayer>();
}

}  // namespace game
