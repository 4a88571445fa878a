/*
 * Routes a clip to a reusable audio source. The static calls find the live manager, drop
 * positional sounds that fail Audible, and go through PoolFor to the pool of the clip's category,
 * which takes an idle source or adds one. A source leaves EmptySources when it starts. It returns
 * through StopSource or when a later Play finds it finished, so the pools need no per-frame
 * update.
 */
#include "game/audio/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace game {

// ---------------------------------------------------------------- pool

void AudioSourcePool::Initiate() {
    AllSource.clear();
    EmptySources.clear();
}

bool AudioSourcePool::IsQueued(const engine::AudioSource* source) const {
    return std::any_of(EmptySources.begin(), EmptySources.end(),
                       [&](const engine::Ref<engine::AudioSource>& r) { return r.Unchecked() == source; });
}

// Puts finished sources back in the queue. Dead references go first, since the loop dereferences
// each one. The IsQueued test keeps an idle source from being queued again at each play; a
// duplicate entry would let two sounds take the same source and cut each other off.
void AudioSourcePool::QueueFinished() {
    std::erase_if(AllSource, [](const engine::Ref<engine::AudioSource>& r) { return !r; });
    for (const auto& r : AllSource)
        if (!r->IsPlaying() && !IsQueued(r.get())) EmptySources.push_back(r);
}

engine::AudioSource* AudioSourcePool::Play(engine::AudioClip* clip, float Volume, bool loop) {
    if (!clip) return nullptr;
    QueueFinished();
    std::erase_if(EmptySources, [](const engine::Ref<engine::AudioSource>& r) { return !r; });
    if (EmptySources.empty()) {
        // A new source goes on both lists, so the code below takes it from the queue like a reused
        // one.
        auto* added = gameObject()->AddComponent<engine::AudioSource>();
        AllSource.emplace_back(added);
        EmptySources.emplace_back(added);
    }
    engine::AudioSource* source = EmptySources.front().get();
    EmptySources.erase(EmptySources.begin());
    source->volume = Volume;
    source->clip = clip;
    source->loop = loop;
    source->Play();
    return source;
}

void AudioSourcePool::StopSource(engine::AudioSource* source) {
    if (!source) return;
    // A source of another pool is ignored: queued here, it would be shared by two pools.
    const bool ours =
        std::any_of(AllSource.begin(), AllSource.end(),
                    [&](const engine::Ref<engine::AudioSource>& r) { return r.get() == source; });
    if (!ours) return;
    source->Stop();
    if (!IsQueued(source)) EmptySources.emplace_back(source);
}

// ---------------------------------------------------------------- manager

void AudioManager::Created() {
    if (!instance.Claim(this)) return;
    // The listener is looked up just this once; without one, Audible refuses each positional
    // sound.
    engine::AudioListener* listener = engine::Runtime::Get().FindObjectOfType<engine::AudioListener>();
    Listener = engine::Ref<engine::Transform>(listener ? &listener->transform() : nullptr);
    Sources.clear();
}

void AudioManager::Destroyed() {
    instance.Release(this);
}

engine::AudioSource* AudioManager::PlayClip(engine::AudioClip* targetClip, ClipType clipType,
                                            const engine::Vector3& PlayPos, float volume, bool loop) {
    AudioManager* self = instance;
    if (!self || !self->Audible(PlayPos)) return nullptr;
    return self->Play(targetClip, clipType, volume, loop);
}

engine::AudioSource* AudioManager::PlayClip(engine::AudioClip* targetClip, ClipType clipType, float volume,
                                            bool loop) {
    AudioManager* self = instance;
    return self ? self->Play(targetClip, clipType, volume, loop) : nullptr;
}

void AudioManager::StopSource(ClipType type, engine::AudioSource* source) {
    AudioManager* self = instance;
    if (!self || !source || !source->loop) return;
    auto it = self->Sources.find(type);
    if (it != self->Sources.end() && it->second) it->second->StopSource(source);
}

// Height is ignored. With ListenerArea (10, 6) and the listener at the origin, a sound at x 3, z 2
// is dropped (3 < 5 and 2 < 3), while one at x 6, z 0 plays.
bool AudioManager::Audible(const engine::Vector3& position) const {
    const engine::Transform* listener = Listener.get();
    if (!listener) return false;
    const engine::Vector3 at = listener->Position();
    // Only sounds on or beyond the area's edge play; a zero-size area lets all through.
    return std::abs(position.x - at.x) >= ListenerArea.x / 2 ||
           std::abs(position.z - at.z) >= ListenerArea.y / 2;
}

engine::AudioSource* AudioManager::Play(engine::AudioClip* clip, ClipType type, float volume, bool loop) {
    if (!clip) return nullptr;
    return PoolFor(type)->Play(clip, volume, loop);
}

// A pool is made on first use of its category; an entry whose pool has been destroyed counts as
// missing and is replaced.
AudioSourcePool* AudioManager::PoolFor(ClipType type) {
    auto it = Sources.find(type);
    if (it != Sources.end() && it->second) return it->second.get();
    engine::GameObject* holder = engine::Runtime::Get().CreateObject(ClipTypeName(type), &transform());
    auto* pool = holder->AddComponent<AudioSourcePool>();
    pool->Initiate();
    Sources[type] = engine::Ref<AudioSourcePool>(pool);
    return pool;
}

}  // namespace game
