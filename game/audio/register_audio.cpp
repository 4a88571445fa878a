#include "game/audio/register_audio.h"

#include "engine/content/registry.h"
#include "game/audio/audio_events.h"
#include "game/audio/audio_manager.h"
#include "game/audio/audio_player.h"
#include "game/audio/sound_event_player.h"
#include "game/audio/vibration_manager.h"

namespace game {

void RegisterAudioTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterAsset<HyperAudioEvent_Simple>();
    TypeRegistry::RegisterAsset<HyperAudioEvent_Random>();
    TypeRegistry::RegisterAsset<HyperAudioEvent_Sequenced>();
    TypeRegistry::RegisterAsset<HyperAudioEvent_loop>();
    TypeRegistry::RegisterComponent<AudioManager>();
    TypeRegistry::RegisterComponent<AudioSourcePool>();
    TypeRegistry::RegisterComponent<AudioPlayer>();
    TypeRegistry::RegisterComponent<AnimatorAudioPlayer>();
    TypeRegistry::RegisterComponent<SoundEventPlayer>();
    TypeRegistry::RegisterComponent<VibrationManager>();
}

}  // namespace game
