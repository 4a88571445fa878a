#pragma once
// One pool of audio sources per clip category, grown on demand and reused
// once its sources finish.
#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/audio/audio_events.h"
#include "game/core/single_instance.h"

namespace game {

class AudioSourcePool : public engine::Component {
public:
    std::vector<engine::Ref<engine::AudioSource>> AllSource;
    // Idle sources, oldest first; each at most once. A vector rather than a
    // deque: the pool is a handful of sources, and a deque allocates as it cycles.
    std::vector<engine::Ref<engine::AudioSource>> EmptySources;

    void Initiate();
    // Null only without a clip.
    engine::AudioSource* Play(engine::AudioClip* clip, float Volume, bool loop);
    // Stops one of this pool's sources and queues it again.
    void StopSource(engine::AudioSource* source);

private:
    bool IsQueued(const engine::AudioSource* source) const;
    void QueueFinished();
};

class AudioManager : public engine::Component {
public:
    static inline SingleInstance<AudioManager> instance;

    // Width along x and depth along z, centred on the listener.
    engine::Vector2 ListenerArea{0, 0};
    std::map<ClipType, engine::Ref<AudioSourcePool>> Sources;
    engine::Ref<engine::Transform> Listener;

    // All do nothing and return null without a manager.
    // Positional: dropped when PlayPos lies strictly inside ListenerArea or
    // the scene has no listener.
    static engine::AudioSource* PlayClip(engine::AudioClip* targetClip, ClipType clipType,
                                         const engine::Vector3& PlayPos, float volume, bool loop);
    static engine::AudioSource* PlayClip(engine::AudioClip* targetClip, ClipType clipType, float volume,
                                         bool loop);
    // Only a looping source is stopped and queued again; a one-shot finishes.
    static void StopSource(ClipType type, engine::AudioSource* source);

    void Fields(engine::FieldVisitor& v) override {
        Component::Fields(v);
        v.Field("ListenerArea", ListenerArea);
    }
    void Created() override;
    void Destroyed() override;

private:
    engine::AudioSource* Play(engine::AudioClip* clip, ClipType type, float volume, bool loop);
    bool Audible(const engine::Vector3& position) const;
    AudioSourcePool* PoolFor(ClipType type);
};

}  // namespace game
