#pragma once
// Sound events: data assets that pick a clip and a volume and play it through
// the audio manager's pools, at most once per `minInterval` of game time.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace game {

// The value names also name the pools' scene objects.
enum class ClipType : int32_t { music = 0, sfx = 1 };
const engine::EnumInfo& EnumInfoOf(ClipType);
const char* ClipTypeName(ClipType type);

class HyperAudioEvent : public engine::Asset {
public:
    ClipType clipType = ClipType::sfx;
    // (min, max), drawn uniformly at each play.
    engine::Vector2 volumeRange{1, 1};
    float minInterval = 0;

    // Run-time state, not authored.
    engine::Ref<engine::AudioSource> cachedSource;
    // Never played: the first play is never held back by minInterval.
    double preTime = -std::numeric_limits<double>::infinity();

    float volume() const;
    virtual bool loop() const { return false; }
    // Null when the event has nothing to play.
    virtual engine::AudioClip* GetClip() = 0;

    void PlayClip(const engine::Vector3& SourcePosition);
    void PlayClip();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("clipType", clipType);
        v.Field("volumeRange", volumeRange);
        v.Field("minInterval", minInterval);
    }
    // A released event forgets its last play.
    void Loaded() override;

private:
    void Play(const engine::Vector3* position);
};

class HyperAudioEvent_Simple : public HyperAudioEvent {
public:
    engine::AudioClip* clip = nullptr;

    engine::AudioClip* GetClip() override { return clip; }
    void Fields(engine::FieldVisitor& v) override {
        HyperAudioEvent::Fields(v);
        v.Field("clip", clip);
    }
};

class HyperAudioEvent_Random : public HyperAudioEvent {
public:
    std::vector<engine::AudioClip*> clips;

    engine::AudioClip* GetClip() override;
    void Fields(engine::FieldVisitor& v) override {
        HyperAudioEvent::Fields(v);
        v.Field("clips", clips);
    }
};

class HyperAudioEvent_Sequenced : public HyperAudioEvent {
public:
    std::vector<engine::AudioClip*> clips;
    int CurrentIndex = 0;

    // The clips in turn, wrapping after the last.
    engine::AudioClip* GetClip() override;
    void Fields(engine::FieldVisitor& v) override {
        HyperAudioEvent::Fields(v);
        v.Field("clips", clips);
        v.Field("CurrentIndex", CurrentIndex);
    }
};

class HyperAudioEvent_loop : public HyperAudioEvent {
public:
    engine::AudioClip* clip = nullptr;

    engine::AudioClip* GetClip() override { return clip; }
    bool loop() const override { return true; }

    // The volume of the last source while it still holds this clip, else -1.
    float currentVolum() const;
    // Both act only while the last source still holds this clip: it may have
    // been handed to another sound since.
    void StopAudio();
    void SetVolume(float volume);

    void Fields(engine::FieldVisitor& v) override {
        HyperAudioEvent::Fields(v);
        v.Field("clip", clip);
    }

private:
    engine::AudioSource* OwnSource() const;
};

}  // namespace game
