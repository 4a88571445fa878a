#pragma once
// Animation clips: keyframed curves on an object's children (transforms,
// active flags, component properties) and events at given times.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/operations.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"

namespace engine {

class FieldVisitor;

// One animated value. `path` names a child by relative path ("Body/ArmL";
// "" is the animated object itself). `property` is one of
//   "position.x|y|z", "rotation.x|y|z" (local Euler degrees), "scale.x|y|z",
//   "active" (shown while the value is above 0.5), or
//   "ComponentType.property" for a setter registered in AnimatedProperties.
struct ClipCurve {
    std::string path;
    std::string property;
    AnimationCurve curve;

    void Fields(FieldVisitor& v);
};

// Calls the operation on every component of the animated object that has it.
struct ClipEvent {
    float time = 0.f;
    std::string operation;
    OpArg argument;

    void Fields(FieldVisitor& v);
};

class AnimationClip : public Asset {
public:
    // Seconds; 0 or less takes the time of the last key of any curve.
    float length = 0.f;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;

    AnimationClip() = default;
    explicit AnimationClip(std::string name, float length = 0.f, bool loop = false);

    void Fields(FieldVisitor& v) override;
    void Loaded() override;

    // The playing length in seconds; never below a millisecond, so time
    // maths on an empty clip stays finite.
    float Length() const;

    // Builders for code and tests. Events are kept in time order.
    AnimationClip& SetCurve(std::string path, std::string property, AnimationCurve curve);
    AnimationClip& SetPositionCurves(const std::string& path, const AnimationCurve& x,
                                     const AnimationCurve& y, const AnimationCurve& z);
    AnimationClip& AddEvent(float time, std::string operation, OpArg argument = {});

    // Changes with every edit through the builders or a load; call Changed()
    // after editing the lists directly, so players look their targets up again.
    uint64_t Version() const { return version_; }
    void Changed() { ++version_; }

private:
    void SortEvents();
    uint64_t version_ = 1;
};

}  // namespace engine
