/*
 * Checks the quadratic Bezier curve and its tangent at hand-worked parameters, then compares the
 * tangent with a numeric slope taken from the curve itself.
 */
#include "engine/math/bezier.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_matchers.h"

namespace engine::math {
namespace {

TEST(QuadraticBezier, EndpointsAndMidpoint) {
    Vector3 p0{0, 0, 0}, control{2, 4, 0}, p1{4, 0, 2};
    ExpectNear(QuadraticBezier(p0, control, p1, 0.f), p0);
    ExpectNear(QuadraticBezier(p0, control, p1, 1.f), p1);
    // At t = 1/2: p0/4 + control/2 + p1/4.
    ExpectNear(QuadraticBezier(p0, control, p1, 0.5f), Vector3(2, 2, 0.5f));
    ExpectNear(QuadraticBezier(Vector2(0, 0), Vector2(1, 2), Vector2(2, 0), 0.5f), Vector2(1, 1));
    EXPECT_FLOAT_EQ(QuadraticBezier(0.f, 1.f, 0.f, 0.5f), 0.5f);
}

TEST(QuadraticBezier, TangentPointsAtTheControlFromEachEnd) {
    Vector3 p0{0, 0, 0}, control{2, 4, 0}, p1{4, 0, 2};
    // The derivative is 2(1 - t)(control - p0) + 2t(p1 - control), so one term drops out at each
    // end: (4, 8, 0) here and (4, -8, 4) at t = 1.
    ExpectNear(QuadraticBezierTangent(p0, control, p1, 0.f), 2.f * (control - p0));
    ExpectNear(QuadraticBezierTangent(p0, control, p1, 1.f), 2.f * (p1 - control));
    // Matches the slope of the curve itself.
    const float t = 0.3f, h = 1e-3f;
    Vector3 slope =
        (QuadraticBezier(p0, control, p1, t + h) - QuadraticBezier(p0, control, p1, t - h)) / (2 * h);
    // A central difference is exact for a quadratic, so the tolerance only has to absorb float
    // rounding magnified by dividing by 2h = 0.002.
    ExpectNear(QuadraticBezierTangent(p0, control, p1, t), slope, 2e-2f);
}

}  // namespace
}  // namespace engine::math
