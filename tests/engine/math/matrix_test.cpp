/*
 * Checks that transform matrices apply scale, rotation and translation in that order, that they
 * invert, and how points and directions differ when multiplied.
 */
#include "engine/math/matrix.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_matchers.h"

namespace engine::math {
namespace {

TEST(TRS, ScalesThenRotatesThenTranslates) {
    Matrix4 m = TRS({10, 0, 0}, Euler(0, 90, 0), {2, 3, 4});
    // (0, 0, 1) scales to (0, 0, 4), yaws to (4, 0, 0), moves to (14, 0, 0).
    ExpectNear(MultiplyPoint(m, kForward), Vector3(14, 0, 0));
    ExpectNear(MultiplyPoint3x4(m, kUp), Vector3(10, 3, 0));
    // Directions ignore the translation, so the 10 in x is missing here.
    ExpectNear(MultiplyVector(m, kForward), Vector3(4, 0, 0));
}

TEST(MatrixInverse, UndoesTRSAndRejectsSingular) {
    Matrix4 m = TRS({1, 2, 3}, Euler(30, 60, 90), {2, 0.5f, 1});
    Vector3 p{-4, 5, 6};
    ExpectNear(MultiplyPoint(Inverse(m), MultiplyPoint(m, p)), p);
    // A zero scale flattens y and cannot be undone, so the all-zero matrix signals failure.
    EXPECT_EQ(Inverse(TRS({1, 2, 3}, kIdentity, {1, 0, 1})), Matrix4(0.f));
}

TEST(MultiplyPoint, DividesByW) {
    Matrix4 m(1.f);
    m[3][3] = 2.f;
    // The bottom-right 2 makes w equal 2, which halves the point, while the 3x4 form skips that
    // division.
    ExpectNear(MultiplyPoint(m, {2, 4, 6}), Vector3(1, 2, 3));
    ExpectNear(MultiplyPoint3x4(m, {2, 4, 6}), Vector3(2, 4, 6));
}

}  // namespace
}  // namespace engine::math
