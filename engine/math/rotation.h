#pragma once
#include "engine/math/types.h"

namespace engine::math {

// Euler angles in degrees, applied z first, then x, then y (roll, pitch, yaw):
// q = yaw(y) * pitch(x) * roll(z).
Quaternion FromEuler(const Vector3& degrees);
// Inverse of FromEuler; each angle in [0, 360). Pitch reads back within 90 of
// level (so 120 pitch comes back as 60 with yaw and roll turned half round),
// and at exactly ±90 pitch the whole remaining turn goes into yaw.
Vector3 ToEuler(const Quaternion& q);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up`
// as possible. A zero forward gives the identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
Quaternion AngleAxis(float degrees, const Vector3& axis);

}  // namespace engine::math
