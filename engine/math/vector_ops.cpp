#include "engine/math/vector_ops.h"

namespace engine::math {

Vector3 PerpendicularAxis(const Vector3& direction) {
    Vector3 axis = kUp - direction * direction.y;
    if (SqrMagnitude(axis) > 1e-6f) return glm::normalize(axis);
    axis = kRight - direction * direction.x;
    return glm::normalize(axis);
}

Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lengthA = Magnitude(a);
    float lengthB = Magnitude(b);
    // A zero end has no direction to turn from or to.
    if (lengthA <= kNormalizeEpsilon || lengthB <= kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    Vector3 unitA = a / lengthA;
    Vector3 unitB = b / lengthB;
    float cosine = Clamp(Dot(unitA, unitB), -1.f, 1.f);

    // Turn unitA towards the unit vector across it in the plane of both.
    Vector3 across = unitB - unitA * cosine;
    float acrossLength = Magnitude(across);
    if (cosine < 0.f && acrossLength <= 1e-4f) {
        // Opposite: the plane is not defined, so pick one.
        across = Cross(PerpendicularAxis(unitA), unitA);
    } else if (acrossLength > 0.f) {
        across /= acrossLength;
    }
    float angle = std::acos(cosine) * t;
    Vector3 direction = unitA * std::cos(angle) + across * std::sin(angle);
    return direction * LerpUnclamped(lengthA, lengthB, t);
}

}  // namespace engine::math
