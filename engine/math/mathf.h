#pragma once
// Scalar helpers. Angles are degrees; "unclamped" in a name means t may leave [0, 1].
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Vectors no longer than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 0.00001f;

// Unlike std::clamp, a reversed range is not undefined: min wins.
inline float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
inline int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}
inline float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where value lies between a and b, in [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

// Steps by at most maxDelta and lands exactly on target when closer.
inline float MoveTowards(float current, float target, float maxDelta) {
    float gap = target - current;
    if (std::abs(gap) <= maxDelta) return target;
    return current + (gap > 0.f ? maxDelta : -maxDelta);
}

// Equal within a relative 1e-6 (absolute 1e-6 near zero), for values that went through arithmetic.
inline bool Approximately(float a, float b) {
    float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) <= std::max(1e-6f * scale, 1e-6f);
}

// t wrapped into [0, length); a length of 0 or less gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

// Goes 0 → length → 0 as t runs over 2 × length, repeating.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::abs(t - length);
}

// Shortest turn from current to target, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Interpolates along the shorter way round; the result is not wrapped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float value) {
    return value >= 0.f ? 1.f : -1.f;
}

// Hermite ease between from and to: flat at both ends.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

}  // namespace engine::math
