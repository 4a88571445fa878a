#pragma once
// Keyframed float curves, as authored for timings, fades and easing. Between
// two keys the value follows a cubic Hermite segment shaped by the left key's
// outTangent and the right key's inTangent (slopes in value per unit time).
// Outside the keys the curve holds the end values.
#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (keys of equal time keep their order, which
    // makes a jump). Throws std::invalid_argument for a key whose time or
    // value is not finite.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Empty: 0. One key: its value. A non-finite tangent on either side of a
    // segment makes it a step that holds the left key's value.
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    // Inserts in time order and returns the new key's index, or -1 (and adds
    // nothing) when a key already sits at that time. Throws like the
    // constructor for a non-finite time or value.
    int AddKey(const Keyframe& key);
    // A key with flat tangents.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.f, 0.f}); }
    // Out-of-range indices are ignored.
    void RemoveKey(std::size_t index);

    const std::vector<Keyframe>& Keys() const { return keys_; }
    // The number of keys.
    std::size_t Length() const { return keys_.size(); }
    bool Empty() const { return keys_.empty(); }
    // Time of the first or last key; 0 for an empty curve.
    float FirstKeyTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
    float LastKeyTime() const { return keys_.empty() ? 0.f : keys_.back().time; }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Flat at both ends: an S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
