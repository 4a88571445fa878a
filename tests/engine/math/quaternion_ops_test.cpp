/*
 * Checks rotation helpers by turning known axes and by comparing quaternions up to sign, since q
 * and -q are the same rotation. Euler builds most inputs, so these tests lean on its angle
 * convention. Much of the coverage is for degenerate input: zero quaternions, zero vectors,
 * opposite directions and nearly equal rotations.
 */
#include "engine/math/quaternion_ops.h"

#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "tests/engine/math/math_matchers.h"

namespace engine::math {
namespace {

TEST(QuaternionAxes, AreTheRotatedWorldAxes) {
    Quaternion q = Euler(0.f, 90.f, 0.f);
    // A positive quarter yaw takes forward to right, and so right to back.
    ExpectNear(Forward(q), kRight);
    ExpectNear(Right(q), kBack);
    ExpectNear(Up(q), kUp);
    ExpectNear(Rotate(q, Vector3(0, 0, 2)), Vector3(2, 0, 0));
}

TEST(QuaternionAngle, MeasuresTheTurnBetween) {
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 90, 0)), 90.f, 1e-3f);
    EXPECT_NEAR(Angle(Euler(0, 350, 0), Euler(0, 10, 0)), 20.f, 1e-2f);
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 180, 0)), 180.f, 1e-2f);
    Quaternion q = Euler(10, 20, 30);
    EXPECT_NEAR(Angle(q, q), 0.f, 1e-3f);
    EXPECT_NEAR(Angle(q, -q), 0.f, 1e-3f);  // the same rotation
    // Small turns are not lost to rounding.
    EXPECT_NEAR(Angle(kIdentity, Euler(0, 0.05f, 0)), 0.05f, 1e-3f);
    // For 0.02 degrees the cosine of the half angle is about 1 - 1.5e-8, which rounds to 1 in a
    // float, so an arccosine of the dot product would read 0.
    EXPECT_NEAR(Angle(q, q * Euler(0.02f, 0, 0)), 0.02f, 1e-3f);
}

TEST(QuaternionInverse, UndoesTheRotation) {
    Quaternion q = Euler(20, 70, -40);
    ExpectSameRotation(q * Inverse(q), kIdentity);
    ExpectNear(Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3));
    // A zero quaternion has no inverse, and dividing by its squared length would give NaN, so
    // identity stands in.
    ExpectSameRotation(Inverse(Quaternion(0, 0, 0, 0)), kIdentity);
}

TEST(QuaternionSlerp, TurnsAtASteadyRateTheShortWay) {
    Quaternion a = Euler(0, 10, 0);
    Quaternion b = Euler(0, 350, 0);
    ExpectSameRotation(Slerp(a, b, 0.5f), kIdentity);
    // From 10 to 350 the short way is -20 degrees, and a quarter of it lands on 5.
    ExpectSameRotation(Slerp(a, -b, 0.25f), Euler(0, 5, 0));  // sign of b does not matter
    ExpectSameRotation(Slerp(kIdentity, Euler(0, 120, 0), 0.25f), Euler(0, 30, 0));
    ExpectSameRotation(Slerp(a, b, 7.f), b);
    ExpectSameRotation(SlerpUnclamped(kIdentity, Euler(0, 40, 0), 2.f), Euler(0, 80, 0));
    // Nearly equal rotations stay finite and unit.
    Quaternion c = Euler(0, 10.0001f, 0);
    // The usual slerp weights divide by the sine of the angle between the inputs, which is almost
    // 0 here.
    Quaternion r = Slerp(a, c, 0.5f);
    EXPECT_NEAR(glm::length(r), 1.f, 1e-5f);
    ExpectSameRotation(r, a);
}

TEST(QuaternionLerp, EndsMatchAndStaysUnit) {
    Quaternion a = Euler(0, 10, 0);
    Quaternion b = Euler(0, 350, 0);
    ExpectSameRotation(Lerp(a, b, 0.5f), kIdentity);
    ExpectSameRotation(Lerp(a, b, 1.f), b);
    // A straight blend of two unit quaternions falls inside the unit sphere, so the result has to
    // be normalised again.
    EXPECT_NEAR(glm::length(Lerp(a, Euler(80, 0, 0), 0.3f)), 1.f, 1e-5f);
}

TEST(RotateTowards, StepsByAtMostTheLimit) {
    Quaternion from = kIdentity;
    Quaternion to = Euler(0, 90, 0);
    ExpectSameRotation(RotateTowards(from, to, 30.f), Euler(0, 30, 0));
    ExpectSameRotation(RotateTowards(from, to, 200.f), to);
    ExpectSameRotation(RotateTowards(to, to, 5.f), to);
    // Stepping repeatedly arrives and then stays.
    Quaternion q = from;
    // Nine steps of 10 degrees reach 90, and the tenth must neither overshoot nor drift.
    for (int i = 0; i < 10; ++i) q = RotateTowards(q, to, 10.f);
    ExpectSameRotation(q, to);
}

TEST(FromToRotation, TakesOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // The inputs need not be unit length. Opposite pairs have a zero cross product and so no axis
    // of their own, which means one must be chosen.
    for (Case c :
         {Case{kForward, kRight}, Case{kUp, Vector3(1, 1, 0)}, Case{Vector3(3, -1, 2), Vector3(-1, 4, 0.5f)},
          Case{kForward, kForward * 5.f}, Case{kForward, kBack}, Case{kUp, kDown}, Case{kRight, kLeft}}) {
        Quaternion q = FromToRotation(c.from, c.to);
        ExpectNear(q * Normalize(c.from), Normalize(c.to));
    }
    // The shortest turn: forward to right is a plain quarter yaw.
    ExpectSameRotation(FromToRotation(kForward, kRight), Euler(0, 90, 0));
    // A level about-face turns about up.
    ExpectSameRotation(FromToRotation(kForward, kBack), Euler(0, 180, 0));
    // A zero vector has no direction to turn from, so no turn is made.
    ExpectSameRotation(FromToRotation(Vector3(0.f), kRight), kIdentity);
}

}  // namespace
}  // namespace engine::math
