#include "engine/math/smoothing.h"

#include <algorithm>
#include <cmath>

#include "engine/math/vector_ops.h"

namespace engine::math {
namespace {
struct Spring {
    float omega;  // 2 / smoothTime: critical damping
    float decay;  // e^(-omega dt), by its cubic rational approximation
};

Spring MakeSpring(float smoothTime, float deltaTime) {
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    return {omega, 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

// Overloads the shared step below needs for every value type.
float LimitLength(float v, float max) {
    return Clamp(v, -max, max);
}
Vector2 LimitLength(const Vector2& v, float max) {
    return ClampMagnitude(v, max);
}
Vector3 LimitLength(const Vector3& v, float max) {
    return ClampMagnitude(v, max);
}
float Along(float a, float b) {
    return a * b;
}
float Along(const Vector2& a, const Vector2& b) {
    return Dot(a, b);
}
float Along(const Vector3& a, const Vector3& b) {
    return Dot(a, b);
}

// The shared step for any vector type: exact solution of the critically damped
// spring towards `target` over deltaTime, with the offset limited by maxSpeed.
template <class V>
V Step(const V& current, const V& originalTarget, V& velocity, float smoothTime, float deltaTime,
       float maxSpeed) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    Spring s = MakeSpring(smoothTime, deltaTime);

    V offset = current - originalTarget;
    offset = LimitLength(offset, std::max(0.f, maxSpeed) * smoothTime);
    V target = current - offset;

    V temp = (velocity + s.omega * offset) * deltaTime;
    velocity = (velocity - s.omega * temp) * s.decay;
    V output = target + (offset + temp) * s.decay;

    // Passing the target would mean bouncing: stop on it instead.
    if (Along(originalTarget - current, output - originalTarget) > 0.f) {
        output = originalTarget;
        velocity = V(0.f);
    }
    return output;
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    return Step(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    return Step(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    return Step(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime,
                      maxSpeed);
}

namespace {
// The spring's error y = x - g(t) + 2s/w (s: the target's speed) obeys the
// spring with a still target, whose exact solution is (y0 + (y0' + w y0) t) e^(-wt).
template <class V>
V Follow(const V& current, const V& fromTarget, const V& toTarget, V& velocity, float smoothTime,
         float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    const float w = 2.f / std::max(0.0001f, smoothTime);
    const V s = (toTarget - fromTarget) / deltaTime;
    const V lag = s * (2.f / w);
    const V y0 = current - fromTarget + lag;
    const V dy0 = velocity - s;
    const V c = dy0 + y0 * w;
    const float e = std::exp(-w * deltaTime);
    const V y = (y0 + c * deltaTime) * e;
    const V dy = (dy0 - c * (w * deltaTime)) * e;
    velocity = dy + s;
    return y + toTarget - lag;
}
}  // namespace

float SmoothFollow(float current, float fromTarget, float toTarget, float& velocity, float smoothTime,
                   float deltaTime) {
    return Follow(current, fromTarget, toTarget, velocity, smoothTime, deltaTime);
}

Vector3 SmoothFollow(const Vector3& current, const Vector3& fromTarget, const Vector3& toTarget,
                     Vector3& velocity, float smoothTime, float deltaTime) {
    return Follow(current, fromTarget, toTarget, velocity, smoothTime, deltaTime);
}

}  // namespace engine::math
