#pragma once
// Matrix helpers. Matrices are column-major and act on column vectors:
// TRS(...) * point scales, then rotates, then translates.
#include "engine/math/quaternion_ops.h"
#include "engine/math/types.h"

namespace engine::math {

inline Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(Normalize(rotation));
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.f);
    return m;
}

// Full transform with the projective divide; a w of 0 (a point at infinity)
// gives the undivided x, y, z.
inline Vector3 MultiplyPoint(const Matrix4& m, const Vector3& point) {
    Vector4 r = m * Vector4(point, 1.f);
    if (r.w == 0.f) return Vector3(r);
    return Vector3(r) / r.w;
}
// For affine matrices (TRS and products of them): skips the divide.
inline Vector3 MultiplyPoint3x4(const Matrix4& m, const Vector3& point) {
    return Vector3(m * Vector4(point, 1.f));
}
// Directions: rotation and scale, no translation.
inline Vector3 MultiplyVector(const Matrix4& m, const Vector3& direction) {
    return Vector3(m * Vector4(direction, 0.f));
}

// A singular matrix has no inverse and gives the zero matrix.
inline Matrix4 Inverse(const Matrix4& m) {
    float det = glm::determinant(m);
    if (det == 0.f || !std::isfinite(det)) return Matrix4(0.f);
    return glm::inverse(m);
}

}  // namespace engine::math
