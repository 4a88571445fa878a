#pragma once
// Components that make and hear sound. They talk to the runtime's
// AudioSystem, which owns the mixer channels.
#include "engine/audio/audio_clip.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    // Playback speed and pitch, 0.1..3 (clamped); read when a play starts.
    float pitch = 1;
    bool loop = false;
    // Keeps playing silently, so timing does not change.
    bool mute = false;
    bool playOnAwake = false;
    // 0: heard the same everywhere; 1: fades with distance to the listener,
    // linearly from minDistance to silence at maxDistance.
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 50;

    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("pitch", pitch);
        v.Field("loop", loop);
        v.Field("mute", mute);
        v.Field("playOnAwake", playOnAwake);
        v.Field("spatialBlend", spatialBlend);
        v.Field("minDistance", minDistance);
        v.Field("maxDistance", maxDistance);
    }

    // Starts `clip` from the beginning (restarting it if it already plays).
    void Play();
    // Plays `oneShot` once on a channel of its own; overlaps the main clip and
    // other one-shots. Its volume is volume × volumeScale.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    // Stops the main clip and every one-shot of this source.
    void Stop();
    // True while the main clip or any one-shot still plays.
    bool IsPlaying() const;
    // Seconds into the main clip (0 when it does not play).
    float time() const;

    void Enabled() override;
    void Disabled() override;
};

// Where sound is heard from; one per scene (the latest enabled one is used).
class AudioListener : public Component {
public:
    void Enabled() override;
    void Disabled() override;
};

}  // namespace engine
