#pragma once
// Critically damped smoothing: a value follows a (possibly moving) target like
// a spring with no bounce. The caller keeps `velocity` between frames (start
// it at zero). smoothTime is roughly the time to reach the target; values
// below 0.0001 count as 0.0001. The result never passes the target, a step of
// zero or negative length changes nothing, and a negative maxSpeed counts as 0.
#include "engine/math/mathf.h"
#include "engine/math/types.h"

namespace engine::math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = kInfinity);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = kInfinity);

// As SmoothDamp, in degrees, taking the shorter way round. The result is not
// wrapped into a range.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = kInfinity);

}  // namespace engine::math

namespace engine::math {

// Critically damped smoothing that is exact for a target moving in a straight
// line from `fromTarget` to `toTarget` during the step (pass the same point
// twice for a target that stands still). Because the step is exact, splitting
// a time span into many short steps or a few long ones gives the same path:
// what follows a target this way moves the same at any frame rate.
// smoothTime below 0.0001 counts as 0.0001; a step of zero or negative
// length changes nothing.
float SmoothFollow(float current, float fromTarget, float toTarget, float& velocity, float smoothTime,
                   float deltaTime);
Vector3 SmoothFollow(const Vector3& current, const Vector3& fromTarget, const Vector3& toTarget,
                     Vector3& velocity, float smoothTime, float deltaTime);

}  // namespace engine::math
