#pragma once
// A simple player of whole clips by name, with a queue: no state machine,
// no blending. A clip that ends stays on its last pose.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/bindings.h"
#include "engine/core/event.h"
#include "engine/core/runtime_only.h"

namespace engine {

class AnimationClip;

class ClipPlayer : public AnimatedComponent {
public:
    // The default clip; it can be played by name too.
    AnimationClip* clip = nullptr;
    std::vector<AnimationClip*> clips;
    // Plays the default clip whenever the component is enabled.
    bool playOnEnable = true;

    // Raised with the clip's name when a clip plays to its end (not on each
    // pass of a looping clip, and not on Stop).
    Event<const std::string&> OnClipEnd;

    ClipPlayer() = default;

    void Fields(FieldVisitor& v) override;
    void Enabled() override;
    void Disabled() override;
    void Animate(float dt) override;
    // Looks its clips' targets up now; the first enable does it otherwise.
    // For a player that sits hidden until play needs it.
    void PrepareClips();

    // Stops the others and plays the clip; one already playing carries on
    // (Rewind first to restart it). False for an unknown clip.
    bool Play();
    bool Play(std::string_view name);
    // Plays after the current clip and those queued before it have ended;
    // at once when nothing plays.
    bool PlayQueued(std::string_view name);
    // Stopping rewinds; the pose stays where it is.
    void Stop();
    void Stop(std::string_view name);
    // Back to the start of the clip, playing or not.
    void Rewind();
    void Rewind(std::string_view name);

    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    // The clip of that name among the default and listed clips.
    AnimationClip* GetClip(std::string_view name) const;
    AnimationClip* CurrentClip() const { return current_; }
    // Seconds into the current clip.
    float Time() const { return static_cast<float>(time_); }

private:
    void Start(AnimationClip* c);
    const std::string& Who();

    // A copy takes the authored fields and starts stopped.
    RuntimeOnly<AnimationClip*> current_;
    RuntimeOnly<double> time_;
    RuntimeOnly<bool> playing_;
    RuntimeOnly<bool> startPlayed_;  // the clip's start time has been played
    RuntimeOnly<uint64_t> serial_;   // bumped by every change from outside the step
    RuntimeOnly<std::deque<AnimationClip*>> queue_;
    RuntimeOnly<ClipBindings> bindings_;
    RuntimeOnly<OnceLog> log_;
    RuntimeOnly<std::string> who_;
};

}  // namespace engine
