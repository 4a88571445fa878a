#include "engine/math/rotation.h"

#include <cmath>

namespace engine::math {
namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len <= 1e-5f) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion FromEuler(const Vector3& d) {
    return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q, columns are the rotated axes.
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz. Row 1, column 2 gives -sin(x); rows 0 and 2 of column 2
    // give sin(y) and cos(y) scaled by cos(x).
    float sx = glm::clamp(-m[2][1], -1.f, 1.f);
    float cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    // atan2 stays accurate near ±90 pitch, where asin does not.
    float x = std::atan2(sx, cx);
    float y, z;
    // Only at (nearly) exactly ±90 pitch do yaw and roll share an axis; above
    // this, atan2 of the cos(x)-scaled terms still separates them well.
    if (cx > 1e-4f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    float len = glm::length(forwardIn);
    if (len <= 1e-5f) return kIdentity;
    Vector3 f = forwardIn / len;
    Vector3 up = upIn;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) <= 1e-5f) {
        // Forward parallel to up: no up to follow, so turn the shortest way
        // from the identity (looking straight up or down is a plain pitch).
        Vector3 helper = std::abs(f.y) < 0.99f ? kUp : (f.y > 0.f ? kBack : kForward);
        r = glm::cross(helper, f);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine::math
