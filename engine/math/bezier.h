#pragma once
// Quadratic Bézier through p0 and p1, pulled towards `control`. t runs from 0
// (p0) to 1 (p1) and is not clamped.
#include "engine/math/types.h"

namespace engine::math {

// Nested linear interpolation: lerp(lerp(p0, c, t), lerp(c, p1, t), t).
template <class V>
V QuadraticBezier(const V& p0, const V& control, const V& p1, float t) {
    V a = p0 + (control - p0) * t;
    V b = control + (p1 - control) * t;
    return a + (b - a) * t;
}

// Derivative with respect to t (direction of travel, not normalised).
template <class V>
V QuadraticBezierTangent(const V& p0, const V& control, const V& p1, float t) {
    return (control - p0) * (2.f * (1.f - t)) + (p1 - control) * (2.f * t);
}

}  // namespace engine::math
