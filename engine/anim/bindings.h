#pragma once
// What clips animate on one object tree: curve targets looked up once and
// kept, the pose being built this frame, and clip event dispatch. Shared by
// the animator and the clip player.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationClip;
struct ClipEvent;

// Remembers what it has said, so bad content logs one line, not one a frame.
class OnceLog {
public:
    void Warn(const std::string& text);
    void Clear() { said_.clear(); }

private:
    std::unordered_set<std::string> said_;
};

class ClipBindings {
public:
    enum class Kind : uint8_t { Position, Rotation, Scale, Active, Property };
    struct Channel {
        Kind kind = Kind::Position;
        int axis = 0;
        int group = -1;  // transform channels: index into groups
        Ref<GameObject> object;
        Ref<Component> component;
        std::function<void(Component&, float)> set;
        std::function<float(const Component&)> get;
        float defaultValue = 0.f;
        bool hasDefault = false;
        // In the pose: a clip that uses it has played. Its resting value is taken then.
        bool live = false;
        float last = 0.f;
        bool hasLast = false;
    };

    // Forgets every lookup (the next use binds again).
    void Clear();
    // The channel of each of the clip's curves (-1: not bound), bound on the
    // first call for a clip. Missing targets are logged once through `log`.
    const std::vector<int>& ChannelsOf(const AnimationClip& clip, GameObject& root, OnceLog& log,
                                       const std::string& who);
    // Looks the clip's targets up ahead of its first use, so that the lookups
    // and their memory come when the owner is made rather than mid-play. The
    // channels join the pose only when ChannelsOf first asks for the clip, and
    // take their resting values then, as if bound at that moment.
    void Prepare(const AnimationClip& clip, GameObject& root, OnceLog& log, const std::string& who);
    size_t Count() const { return channels_.size(); }
    const Channel& At(int i) const { return channels_[static_cast<size_t>(i)]; }

    // The pose of this frame: values by channel and whether each is written.
    // `writeDefaults` starts every channel that has a resting value at it.
    void BeginPose(bool writeDefaults);
    std::vector<float>& Values() { return values_; }
    std::vector<uint8_t>& Written() { return written_; }
    // Samples the clip at `time` (seconds into the clip) into `out`, marking
    // each bound channel in `mask` with `bit`.
    void Sample(const AnimationClip& clip, const std::vector<int>& channels, float time,
                std::vector<float>& out, std::vector<uint8_t>& mask, uint8_t bit) const;
    // Writes the written channels to their targets, skipping unchanged ones.
    void Apply();

private:
    struct Group {
        Ref<Transform> transform;
        int channels[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
        Vector3 restEuler{0.f};
        bool restTaken = false;
    };
    struct ClipChannels;
    ClipChannels& Resolve(const AnimationClip& clip, GameObject& root, OnceLog& log, const std::string& who);
    int Bind(const std::string& path, const std::string& property, GameObject& root, OnceLog& log,
             const std::string& who);
    // Takes the channel's resting value and puts it in the pose.
    void Wake(int channel);

    std::vector<Channel> channels_;
    std::vector<Group> groups_;
    std::map<std::pair<std::string, std::string>, int> byKey_;
    struct ClipChannels {
        uint64_t version = 0;
        std::vector<int> channels;
        bool live = false;
    };
    std::unordered_map<const AnimationClip*, ClipChannels> byClip_;
    std::vector<float> values_;
    std::vector<uint8_t> written_;
};

// The events of a clip passed while its time went from `from` to `to`
// (seconds, not wrapped: a looping clip counts on past its length). `fromIncluded`
// when the time `from` itself was not played yet (a clip just started).
void CollectClipEvents(const AnimationClip& clip, double from, double to, bool loop, bool fromIncluded,
                       std::vector<const ClipEvent*>& out);

// Calls the event's operation on every component of `target` that has it.
void FireClipEvent(GameObject& target, const ClipEvent& event, OnceLog& log, const std::string& who);

}  // namespace engine
