#include "game/audio/audio_events.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/audio/audio_manager.h"
#include "game/presentation/components/looks_random.h"

namespace game {

const engine::EnumInfo& EnumInfoOf(ClipType) {
    static const engine::EnumInfo info{
        {{"music", static_cast<int>(ClipType::music)}, {"sfx", static_cast<int>(ClipType::sfx)}}};
    return info;
}

const char* ClipTypeName(ClipType type) {
    const char* name = EnumInfoOf(type).NameOf(static_cast<int>(type));
    return name ? name : "sfx";
}

float HyperAudioEvent::volume() const {
    // A range authored the wrong way round still means "between the two".
    const auto [lo, hi] = std::minmax(volumeRange.x, volumeRange.y);
    // Sounds never draw from the play's stream: adding one to content leaves seeded play alone.
    return LooksRandom::Range(lo, hi);
}

void HyperAudioEvent::PlayClip(const engine::Vector3& SourcePosition) {
    Play(&SourcePosition);
}

void HyperAudioEvent::PlayClip() {
    Play(nullptr);
}

void HyperAudioEvent::Play(const engine::Vector3* position) {
    const double now = engine::Time::GameTime();
    if (now - preTime < minInterval) return;
    preTime = now;
    engine::AudioClip* clip = GetClip();
    const float v = volume();
    engine::AudioSource* source = position ? AudioManager::PlayClip(clip, clipType, *position, v, loop())
                                           : AudioManager::PlayClip(clip, clipType, v, loop());
    cachedSource = engine::Ref<engine::AudioSource>(source);
}

void HyperAudioEvent::Loaded() {
    cachedSource.reset();
    preTime = -std::numeric_limits<double>::infinity();
}

engine::AudioClip* HyperAudioEvent_Random::GetClip() {
    if (clips.empty()) return nullptr;
    return LooksRandom::Pick(clips);
}

engine::AudioClip* HyperAudioEvent_Sequenced::GetClip() {
    if (clips.empty()) return nullptr;
    const int count = static_cast<int>(clips.size());
    // An authored index past the end (or a list that shrank) starts over in range.
    const int index = ((CurrentIndex % count) + count) % count;
    // With 3 clips, a CurrentIndex of 5 plays clip 2 and one of -1 also plays clip 2; both store 0
    // for the next call.
    CurrentIndex = (index + 1) % count;
    return clips[static_cast<size_t>(index)];
}

engine::AudioSource* HyperAudioEvent_loop::OwnSource() const {
    engine::AudioSource* s = cachedSource.get();
    return s && clip && s->clip == clip ? s : nullptr;
}

float HyperAudioEvent_loop::currentVolum() const {
    const engine::AudioSource* s = OwnSource();
    return s ? s->volume : -1.f;
}

void HyperAudioEvent_loop::StopAudio() {
    if (engine::AudioSource* s = OwnSource()) AudioManager::StopSource(clipType, s);
}

void HyperAudioEvent_loop::SetVolume(float volume) {
    if (engine::AudioSource* s = OwnSource()) s->volume = volume;
}

}  // namespace game
