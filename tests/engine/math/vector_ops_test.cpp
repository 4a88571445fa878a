#include "engine/math/vector_ops.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_matchers.h"

namespace engine::math {
namespace {

TEST(Normalize, AtOrBelowEpsilonGivesZero) {
    for (float len : {0.f, 1e-7f, 5e-6f, 0.00001f}) {
        EXPECT_EQ(Normalize(Vector3(len, 0.f, 0.f)), Vector3(0.f)) << len;
        EXPECT_EQ(Normalize(Vector2(0.f, -len)), Vector2(0.f)) << len;
    }
    // Just above: a proper unit vector, not a huge or NaN one.
    ExpectNear(Normalize(Vector3(0.f, 0.f, 0.000011f)), kForward);
    ExpectNear(Normalize(Vector3(3.f, 0.f, 4.f)), Vector3(0.6f, 0.f, 0.8f));
    ExpectNear(Normalize(Vector2(-2.f, 0.f)), Vector2(-1.f, 0.f));
}

TEST(Angle, IsUnsignedDegreesAndZeroForZeroVectors) {
    EXPECT_NEAR(Angle(kForward, kRight), 90.f, 1e-4f);
    EXPECT_NEAR(Angle(kRight, kForward), 90.f, 1e-4f);
    EXPECT_NEAR(Angle(kForward, Vector3(5, 0, 5)), 45.f, 1e-3f);
    EXPECT_NEAR(Angle(kForward, kBack * 3.f), 180.f, 1e-3f);
    EXPECT_EQ(Angle(Vector3(0.f), kForward), 0.f);
    // "Zero" means the product of the squared lengths is below 1e-15.
    EXPECT_EQ(Angle(kForward * 2.f, Vector3(1e-8f, 0.f, 0.f)), 0.f);
    EXPECT_NEAR(Angle(kForward, Vector3(1e-5f, 0.f, 0.f)), 90.f, 1e-3f);
    // Parallel vectors must not give NaN from a dot product a hair above 1.
    EXPECT_EQ(Angle(Vector3(0.3f, 0.3f, 0.3f), Vector3(0.9f, 0.9f, 0.9f)), 0.f);
    EXPECT_NEAR(Angle(Vector2(1, 0), Vector2(0, -1)), 90.f, 1e-4f);
}

TEST(SignedAngle, SignFollowsTheAxis) {
    struct Case {
        Vector3 from, to, axis;
        float expected;
    };
    const Case cases[] = {
        {kForward, kRight, kUp, 90.f},  // a positive turn about up takes forward to right
        {kForward, kLeft, kUp, -90.f},
        {kForward, kRight, kDown, -90.f},  // the same turn seen from below
        {kRight, kForward, kUp, -90.f},
        {kForward, kDown, kRight, 90.f},  // positive pitch tilts forward down
        {kRight, kUp, kForward, 90.f},    // positive roll lifts right up
        {kForward, Vector3(1, 0, 1), kUp, 45.f},
        {kForward, Vector3(-1, 0, -1), kUp, -135.f},
        // The axis only gives the sign: a tilted axis on the same side agrees.
        {kForward, kRight, Vector3(0.2f, 1.f, 0.3f), 90.f},
        // No turn and a zero sign test count as positive.
        {kForward, kForward, kUp, 0.f},
        {kForward, kRight, kForward, 90.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f)
            << "from (" << c.from.x << "," << c.from.y << "," << c.from.z << ") to (" << c.to.x << ","
            << c.to.y << "," << c.to.z << ")";
    }
}

TEST(SignedAngle, ScreenAnglesAreAnticlockwisePositive) {
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90.f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, -1)), -90.f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vector2(0, 1), Vector2(-1, -1)), 135.f, 1e-3f);
}

TEST(Project, SplitsAVectorIntoAlongAndAcross) {
    Vector3 v{3.f, 4.f, 5.f};
    Vector3 n{0.f, 2.f, 0.f};  // length does not matter
    ExpectNear(Project(v, n), Vector3(0.f, 4.f, 0.f));
    ExpectNear(ProjectOnPlane(v, n), Vector3(3.f, 0.f, 5.f));
    ExpectNear(Project(v, n) + ProjectOnPlane(v, n), v);
    EXPECT_EQ(Project(v, Vector3(0.f)), Vector3(0.f));
    ExpectNear(ProjectOnPlane(v, Vector3(0.f)), v);
}

TEST(Reflect, MirrorsOffThePlane) {
    ExpectNear(Reflect(Vector3(1.f, -1.f, 0.f), kUp), Vector3(1.f, 1.f, 0.f));
    ExpectNear(Reflect(Vector3(0.f, 0.f, 2.f), kBack), Vector3(0.f, 0.f, -2.f));
    ExpectNear(Reflect(Vector2(1.f, -1.f), Vector2(0.f, 1.f)), Vector2(1.f, 1.f));
}

TEST(ClampMagnitude, ShortensOnlyLongVectors) {
    ExpectNear(ClampMagnitude(Vector3(0.f, 0.f, 10.f), 2.f), Vector3(0.f, 0.f, 2.f));
    ExpectNear(ClampMagnitude(Vector3(3.f, 0.f, 4.f), 10.f), Vector3(3.f, 0.f, 4.f));
    ExpectNear(ClampMagnitude(Vector2(6.f, 8.f), 5.f), Vector2(3.f, 4.f));
    EXPECT_EQ(ClampMagnitude(Vector3(0.f), 0.f), Vector3(0.f));
}

TEST(MoveTowards, StepsByTheLimitAndLandsExactly) {
    Vector3 target{0.f, 0.f, 10.f};
    ExpectNear(MoveTowards(Vector3(0.f), target, 3.f), Vector3(0.f, 0.f, 3.f));
    EXPECT_EQ(MoveTowards(Vector3(0.f, 0.f, 9.f), target, 3.f), target);
    EXPECT_EQ(MoveTowards(target, target, 0.f), target);
    ExpectNear(MoveTowards(Vector2(0.f), Vector2(3.f, 4.f), 2.5f), Vector2(1.5f, 2.f));
}

TEST(LerpVectors, ClampsUnlessUnclamped) {
    Vector3 a{0.f}, b{2.f, 4.f, -6.f};
    ExpectNear(Lerp(a, b, 0.5f), Vector3(1.f, 2.f, -3.f));
    ExpectNear(Lerp(a, b, 2.f), b);
    ExpectNear(Lerp(a, b, -1.f), a);
    ExpectNear(LerpUnclamped(a, b, 2.f), b * 2.f);
    ExpectNear(Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18));
}

TEST(SlerpVectors, TurnsAtASteadyRateAndBlendsLength) {
    Vector3 a = kForward * 2.f;
    Vector3 b = kRight * 4.f;
    for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
        Vector3 r = Slerp(a, b, t);
        EXPECT_NEAR(Magnitude(r), 2.f + 2.f * t, 1e-4f) << t;
        EXPECT_NEAR(SignedAngle(kForward, r, kUp), 90.f * t, 1e-2f) << t;
    }
    ExpectNear(Slerp(a, b, 5.f), b);
    ExpectNear(SlerpUnclamped(a, b, 2.f), kBack * 6.f, 1e-3f);
}

TEST(SlerpVectors, OppositeVectorsTurnThroughAPerpendicular) {
    // Level headings turn in the level plane, never through up or down.
    for (Vector3 a : {kForward, kRight, Normalize(Vector3(1, 0, -2))}) {
        Vector3 mid = Slerp(a, -a, 0.5f);
        EXPECT_NEAR(Magnitude(mid), 1.f, 1e-4f);
        EXPECT_NEAR(Dot(mid, a), 0.f, 1e-4f);
        EXPECT_NEAR(mid.y, 0.f, 1e-4f);
        ExpectNear(Slerp(a, -a, 1.f), -a);
        ExpectNear(Slerp(a, -a, 0.25f), Normalize(a + mid * std::tan(45.f * kDeg2Rad)), 1e-4f);
    }
    // Vertical ones still turn through some perpendicular, with the length blended.
    Vector3 mid = Slerp(kUp, kDown * 3.f, 0.5f);
    EXPECT_NEAR(Magnitude(mid), 2.f, 1e-4f);
    EXPECT_NEAR(mid.y, 0.f, 1e-4f);
}

TEST(SlerpVectors, NearlyParallelAndZeroVectorsStayFinite) {
    Vector3 a{0.f, 0.f, 1.f};
    Vector3 b{1e-6f, 0.f, 1.f};
    ExpectNear(Slerp(a, b, 0.5f), a);
    ExpectNear(Slerp(a, a * 3.f, 0.5f), a * 2.f);
    // Nothing to turn from: a straight blend.
    ExpectNear(Slerp(Vector3(0.f), b * 4.f, 0.5f), b * 2.f);
}

TEST(PerpendicularAxis, IsUnitAndPerpendicular) {
    for (Vector3 d : {kForward, kUp, kDown, Normalize(Vector3(1, 2, 3)), Normalize(Vector3(0, 1, 1e-4f))}) {
        Vector3 p = PerpendicularAxis(d);
        EXPECT_NEAR(Magnitude(p), 1.f, 1e-5f);
        EXPECT_NEAR(Dot(p, d), 0.f, 1e-4f);
    }
}

}  // namespace
}  // namespace engine::math
