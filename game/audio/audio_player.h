#pragma once
// The one-shot player for clips asked for by animation events, with the
// persisted mute switch (which mutes only this player's source).
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "game/core/single_instance.h"

namespace game {

class AudioPlayer : public engine::Component {
public:
    static inline SingleInstance<AudioPlayer> Instance;
    static constexpr const char* kMuteKey = "AudioPlayer";

    engine::Ref<engine::AudioSource> audioSource;

    // Stored as 1 (muted) or 0; absent means sound on.
    static bool SettingMute();
    static void SetSettingMute(bool muted);

    // Both do nothing without an instance.
    static void Play(engine::AudioClip* clip);
    static void Stop();
    // Flips the stored switch (also with no player, so a mute button always
    // works) and applies it to the instance's source.
    static void ChangeMute();

    void Fields(engine::FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("audioSource", audioSource);
    }
    void Created() override;
    void Destroyed() override;

private:
    void ApplyMute();
};

// On animated models: their animation events ask for sounds by clip.
class AnimatorAudioPlayer : public engine::Component {
public:
    bool mute = false;

    void PlayAudio(engine::AudioClip* clip);
    void StopAudio();

    void Fields(engine::FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("mute", mute);
    }
    static void Operations(engine::OperationTable& ops) {
        ops.Add("PlayAudio", &AnimatorAudioPlayer::PlayAudio);
        ops.Add("StopAudio", &AnimatorAudioPlayer::StopAudio);
    }
};

}  // namespace game
