#include "engine/math/quaternion_ops.h"

#include "engine/math/vector_ops.h"

namespace engine::math {

Quaternion Normalize(const Quaternion& q) {
    float len = std::sqrt(glm::dot(q, q));
    if (len <= kNormalizeEpsilon) return kIdentity;
    return q / len;
}

Quaternion Inverse(const Quaternion& q) {
    return glm::conjugate(Normalize(q));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // From the turn between them; atan2 keeps small angles exact where acos of
    // the dot product would round them to zero.
    Quaternion d = glm::conjugate(Normalize(a)) * Normalize(b);
    float sine = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.f * std::atan2(sine, std::abs(d.w)) * kRad2Deg;
}

Quaternion SlerpUnclamped(const Quaternion& aIn, const Quaternion& bIn, float t) {
    Quaternion a = Normalize(aIn);
    Quaternion b = Normalize(bIn);
    float cosine = Dot(a, b);
    if (cosine < 0.f) {
        b = -b;
        cosine = -cosine;
    }
    // Nearly the same: the sine below would divide by almost zero.
    if (cosine > 0.9995f) return Normalize(a * (1.f - t) + b * t);
    float angle = std::acos(cosine);
    float sine = std::sin(angle);
    return Normalize(a * (std::sin((1.f - t) * angle) / sine) + b * (std::sin(t * angle) / sine));
}

Quaternion LerpUnclamped(const Quaternion& aIn, const Quaternion& bIn, float t) {
    Quaternion a = Normalize(aIn);
    Quaternion b = Normalize(bIn);
    if (Dot(a, b) < 0.f) b = -b;
    return Normalize(a * (1.f - t) + b * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return Normalize(to);
    return SlerpUnclamped(from, to, std::min(1.f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& fromIn, const Vector3& toIn) {
    Vector3 from = Normalize(fromIn);
    Vector3 to = Normalize(toIn);
    if (from == Vector3(0.f) || to == Vector3(0.f)) return kIdentity;
    float cosine = Dot(from, to);
    if (cosine >= 1.f - 1e-6f) return kIdentity;
    if (cosine <= -1.f + 1e-6f) {
        Vector3 axis = PerpendicularAxis(from);
        return Quaternion(0.f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, from × to) normalised is the turn by the angle between them.
    Vector3 axis = Cross(from, to);
    return Normalize(Quaternion(1.f + cosine, axis.x, axis.y, axis.z));
}

}  // namespace engine::math
