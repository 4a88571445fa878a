#pragma once
// Vector helpers. Directions are not assumed unit length unless a name or
// comment says so; angles are degrees.
#include "engine/math/mathf.h"
#include "engine/math/types.h"

namespace engine::math {

inline float Dot(const Vector2& a, const Vector2& b) {
    return glm::dot(a, b);
}
inline float Dot(const Vector3& a, const Vector3& b) {
    return glm::dot(a, b);
}
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(a, b);
}

inline float SqrMagnitude(const Vector2& v) {
    return glm::dot(v, v);
}
inline float SqrMagnitude(const Vector3& v) {
    return glm::dot(v, v);
}
inline float Magnitude(const Vector2& v) {
    return std::sqrt(SqrMagnitude(v));
}
inline float Magnitude(const Vector3& v) {
    return std::sqrt(SqrMagnitude(v));
}
inline float Distance(const Vector2& a, const Vector2& b) {
    return Magnitude(b - a);
}
inline float Distance(const Vector3& a, const Vector3& b) {
    return Magnitude(b - a);
}

// Length up to kNormalizeEpsilon gives the zero vector, never NaN.
inline Vector2 Normalize(const Vector2& v) {
    float len = Magnitude(v);
    return len > kNormalizeEpsilon ? v / len : Vector2(0.f);
}
inline Vector3 Normalize(const Vector3& v) {
    float len = Magnitude(v);
    return len > kNormalizeEpsilon ? v / len : Vector3(0.f);
}

// Component-wise product.
inline Vector2 Scale(const Vector2& a, const Vector2& b) {
    return a * b;
}
inline Vector3 Scale(const Vector3& a, const Vector3& b) {
    return a * b;
}

inline Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return a + (b - a) * t;
}
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
inline Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Steps by at most maxDistance and lands exactly on target when closer.
inline Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
    Vector2 gap = target - current;
    float len = Magnitude(gap);
    if (len <= maxDistance || len == 0.f) return target;
    return current + gap / len * maxDistance;
}
inline Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 gap = target - current;
    float len = Magnitude(gap);
    if (len <= maxDistance || len == 0.f) return target;
    return current + gap / len * maxDistance;
}

inline Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float sqr = SqrMagnitude(v);
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

// Unsigned angle in [0, 180]; 0 when either vector is (nearly) zero.
inline float Angle(const Vector3& from, const Vector3& to) {
    float sqrProduct = SqrMagnitude(from) * SqrMagnitude(to);
    if (sqrProduct < 1e-15f) return 0.f;
    float cosine = Clamp(Dot(from, to) / std::sqrt(sqrProduct), -1.f, 1.f);
    return std::acos(cosine) * kRad2Deg;
}
inline float Angle(const Vector2& from, const Vector2& to) {
    float sqrProduct = SqrMagnitude(from) * SqrMagnitude(to);
    if (sqrProduct < 1e-15f) return 0.f;
    float cosine = Clamp(Dot(from, to) / std::sqrt(sqrProduct), -1.f, 1.f);
    return std::acos(cosine) * kRad2Deg;
}

// Angle in [-180, 180], positive when turning from `from` to `to` is a positive
// rotation about `axis` (so about kUp, forward to right is +90). A zero sign
// test counts as positive.
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}
// On the screen plane (y up): positive is anticlockwise, from +x towards +y.
inline float SignedAngle(const Vector2& from, const Vector2& to) {
    return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

// v's component along onNormal (any length); zero for a (nearly) zero normal.
inline Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    float sqr = SqrMagnitude(onNormal);
    if (sqr < kNormalizeEpsilon * kNormalizeEpsilon) return Vector3(0.f);
    return onNormal * (Dot(v, onNormal) / sqr);
}
inline Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

// Mirrors direction off the plane with the given unit normal.
inline Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    return direction - 2.f * Dot(normal, direction) * normal;
}
inline Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.f * Dot(normal, direction) * normal;
}

// Spherical interpolation of vectors: the direction turns at a steady rate
// while the length goes linearly from |a| to |b|. Opposite vectors turn about
// an axis perpendicular to `a` (about up when `a` is horizontal, so a level
// heading turns through the horizontal plane).
Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
inline Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

// A unit vector perpendicular to the unit vector `direction`: up flattened onto
// the plane across it, or right when direction is vertical.
Vector3 PerpendicularAxis(const Vector3& direction);

}  // namespace engine::math
