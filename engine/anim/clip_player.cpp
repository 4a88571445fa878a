#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"

namespace engine {

void ClipPlayer::Fields(FieldVisitor& v) {
    AnimatedComponent::Fields(v);
    v.Field("clip", clip);
    v.Field("clips", clips);
    v.Field("playOnEnable", playOnEnable);
}

const std::string& ClipPlayer::Who() {
    // Built on first use and kept, so a later rename of the object does not show in the messages.
    if (who_.empty()) who_ = fmt::format("ClipPlayer on '{}'", gameObject() ? gameObject()->Name() : "?");
    return who_;
}

void ClipPlayer::PrepareClips() {
    GameObject& root = *gameObject();
    if (clip) bindings_.Prepare(*clip, root, log_, Who());
    for (AnimationClip* c : clips)
        if (c) bindings_.Prepare(*c, root, log_, Who());
}

void ClipPlayer::Enabled() {
    // Its clips' targets are looked up at the first enable (a pooled copy's
    // is when it is made), not at the first frame each clip plays.
    PrepareClips();
    if (playOnEnable && clip) Play();
}

void ClipPlayer::Disabled() {
    Stop();
}

AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    // The default clip wins over a listed clip of the same name.
    if (clip && clip->Name() == name) return clip;
    for (AnimationClip* c : clips)
        if (c && c->Name() == name) return c;
    return nullptr;
}

void ClipPlayer::Start(AnimationClip* c) {
    queue_.clear();
    ++serial_;
    // The queue is already cleared by now, even for a clip that carries on: playing a clip that is
    // at 0.4 s goes on from 0.4 s with nothing queued.
    if (playing_ && current_ == c) return;
    current_ = c;
    time_ = 0;
    startPlayed_ = false;
    playing_ = true;
}

bool ClipPlayer::Play() {
    if (!clip) {
        log_.Warn(fmt::format("{} has no default clip to play", Who()));
        return false;
    }
    Start(clip);
    return true;
}

bool ClipPlayer::Play(std::string_view name) {
    AnimationClip* c = GetClip(name);
    if (!c) {
        log_.Warn(fmt::format("{}: no clip '{}' to play", Who(), name));
        return false;
    }
    Start(c);
    return true;
}

bool ClipPlayer::PlayQueued(std::string_view name) {
    AnimationClip* c = GetClip(name);
    if (!c) {
        log_.Warn(fmt::format("{}: no clip '{}' to queue", Who(), name));
        return false;
    }
    if (!playing_) {
        Start(c);
    } else {
        queue_.push_back(c);
    }
    return true;
}

// Leaves current_ set, so CurrentClip still answers after a stop.
void ClipPlayer::Stop() {
    ++serial_;
    queue_.clear();
    playing_ = false;
    time_ = 0;
    startPlayed_ = false;
}

void ClipPlayer::Stop(std::string_view name) {
    ++serial_;
    std::erase_if(queue_, [&](AnimationClip* c) { return c->Name() == name; });
    if (current_ && current_->Name() == name) {
        playing_ = false;
        time_ = 0;
        startPlayed_ = false;
    }
}

void ClipPlayer::Rewind() {
    ++serial_;
    time_ = 0;
    startPlayed_ = false;
}

void ClipPlayer::Rewind(std::string_view name) {
    if (current_ && current_->Name() == name) Rewind();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ && current_ && current_->Name() == name;
}

void ClipPlayer::Animate(float dt) {
    if (!playing_ || !current_) return;
    AnimationClip* c = current_;
    GameObject& root = *gameObject();
    const std::vector<int>& channels = bindings_.ChannelsOf(*c, root, log_, Who());

    // The first step after a start shows the clip's first frame, as the
    // animator does with a state it enters.
    const double prev = time_;
    const bool fresh = !startPlayed_;
    if (!fresh) time_ += dt;
    startPlayed_ = true;
    const double len = c->Length();
    const bool ended = !c->loop && time_ >= len;

    // One list for every player, used as a stack: an event may step another
    // player, and a steady frame allocates nothing.
    thread_local std::vector<const ClipEvent*> events;
    const size_t first = events.size();
    CollectClipEvents(*c, prev, time_, c->loop, fresh, events);
    const size_t last = events.size();
    struct Drop {
        std::vector<const ClipEvent*>& list;
        size_t to;
        ~Drop() { list.resize(to); }
    } drop{events, first};

    // Each call out may replay, stop or hide this player: stop at the first.
    const uint64_t serial = serial_;
    auto disturbed = [&] { return serial_ != serial || !IsAlive() || !IsActiveAndEnabled(); };

    bindings_.BeginPose(false);
    std::vector<float>& values = bindings_.Values();
    std::vector<uint8_t>& written = bindings_.Written();
    const double t = c->loop ? std::fmod(time_, len) : std::min(time_.Get(), len);
    bindings_.Sample(*c, channels, static_cast<float>(t), values, written, 1);
    bindings_.Apply();  // an active curve may hide the object itself
    if (disturbed()) return;
    for (size_t i = first; i < last; ++i) {
        FireClipEvent(root, *events[i], log_, Who());
        if (disturbed()) return;
    }
    if (!ended) return;
    playing_ = false;
    time_ = 0;
    startPlayed_ = false;
    ++serial_;
    const uint64_t afterEnd = serial_;
    OnClipEnd.Invoke(c->Name());
    if (serial_ != afterEnd || !IsAlive() || !IsActiveAndEnabled()) return;
    if (!queue_.empty()) {
        AnimationClip* next = queue_.front();
        queue_.pop_front();
        std::deque<AnimationClip*> rest;
        rest.swap(queue_);
        Start(next);
        queue_ = std::move(rest);
    }
}

}  // namespace engine
