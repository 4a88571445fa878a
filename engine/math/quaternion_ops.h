#pragma once
// Quaternion helpers. Rotations compose right to left: (a * b) * v applies b
// first. Inputs need not be exactly unit length; results are.
#include "engine/math/mathf.h"
#include "engine/math/rotation.h"
#include "engine/math/types.h"

namespace engine::math {

inline float Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

// A (nearly) zero quaternion gives the identity.
Quaternion Normalize(const Quaternion& q);
Quaternion Inverse(const Quaternion& q);

// Angle in degrees, [0, 180], of the turn that takes a to b.
float Angle(const Quaternion& a, const Quaternion& b);

// Both take the shorter way round.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}
// Normalised linear blend: cheaper than Slerp, not at a steady rate.
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
inline Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Turns from towards to by at most maxDegrees, landing exactly on to.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

// The shortest rotation taking direction from onto direction to. Opposite
// directions turn half way round an axis across `from` (up for horizontal
// ones); a zero vector gives the identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {
    return q * v;
}
inline Quaternion Euler(float x, float y, float z) {
    return FromEuler(Vector3(x, y, z));
}

// The rotated world axes.
inline Vector3 Forward(const Quaternion& q) {
    return q * kForward;
}
inline Vector3 Right(const Quaternion& q) {
    return q * kRight;
}
inline Vector3 Up(const Quaternion& q) {
    return q * kUp;
}

}  // namespace engine::math
