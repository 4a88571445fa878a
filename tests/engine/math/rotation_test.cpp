#include "engine/math/rotation.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"
#include "tests/engine/math/math_matchers.h"

namespace engine::math {
namespace {

TEST(FromEuler, PositiveYawTurnsForwardTowardsRight) {
    ExpectNear(FromEuler({0.f, 90.f, 0.f}) * kForward, kRight);
    ExpectNear(FromEuler({0.f, -90.f, 0.f}) * kForward, kLeft);
    ExpectNear(FromEuler({0.f, 180.f, 0.f}) * kForward, kBack);
}

TEST(FromEuler, PositivePitchTiltsForwardDown) {
    ExpectNear(FromEuler({90.f, 0.f, 0.f}) * kForward, kDown);
    ExpectNear(FromEuler({90.f, 0.f, 0.f}) * kUp, kForward);
}

TEST(FromEuler, PositiveRollTurnsRightTowardsUp) {
    ExpectNear(FromEuler({0.f, 0.f, 90.f}) * kRight, kUp);
}

TEST(FromEuler, AppliesRollThenPitchThenYaw) {
    Vector3 e{30.f, 40.f, 50.f};
    ExpectSameRotation(FromEuler(e), AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward));
    // Roll before pitch: right rolls up, then pitches forward (the other order leaves it up).
    ExpectNear(FromEuler({90.f, 0.f, 90.f}) * kRight, kForward);
    // Pitch before yaw: forward tilts down, and yaw about world up leaves it there.
    ExpectNear(FromEuler({90.f, 90.f, 0.f}) * kForward, kDown);
    ExpectSameRotation(Euler(10.f, 20.f, 30.f), FromEuler({10.f, 20.f, 30.f}));
}

struct EulerCase {
    Vector3 in;
    Vector3 expected;  // what ToEuler reads back
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackWrappedAngles) {
    const EulerCase& c = GetParam();
    Vector3 back = ToEuler(FromEuler(c.in));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.f);
        EXPECT_LT(back[i], 360.f);
    }
    ExpectSameRotation(FromEuler(back), FromEuler(c.in));
    ExpectAnglesNear(back, c.expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{45, 135, 300}, {45, 135, 300}}, EulerCase{{-10, -20, -30}, {350, 340, 330}},
                      EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{0, 360, 0}, {0, 0, 0}},
                      EulerCase{{0, 720 + 15, 0}, {0, 15, 0}}, EulerCase{{-45, 0, 0}, {315, 0, 0}},
                      EulerCase{{89, 30, 20}, {89, 30, 20}}, EulerCase{{89.9f, 30, 20}, {89.9f, 30, 20}},
                      EulerCase{{-89.9f, 30, 20}, {270.1f, 30, 20}},
                      EulerCase{{271, 200, 100}, {271, 200, 100}},
                      // Pitch past 90: the same rotation reads back the other way round.
                      EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}}));

// At exactly ±90 pitch yaw and roll turn about the same axis: any split that
// gives the same rotation is right, and the pitch itself must survive.
TEST(ToEuler, GimbalLockKeepsTheRotation) {
    for (float pitch : {90.f, -90.f}) {
        for (Vector3 yawRoll : {Vector3(0, 30, 0), Vector3(0, 30, 20), Vector3(0, 200, -70)}) {
            Vector3 in{pitch, yawRoll.y, yawRoll.z};
            Vector3 back = ToEuler(FromEuler(in));
            ExpectSameRotation(FromEuler(back), FromEuler(in));
            EXPECT_NEAR(DeltaAngle(back.x, pitch), 0.f, 0.05f) << "pitch " << pitch;
        }
    }
}

TEST(LookRotation, ForwardAndUpFollowTheArguments) {
    struct Case {
        Vector3 forward, up;
    };
    for (const Case& c :
         {Case{kForward, kUp}, Case{kRight, kUp}, Case{{1, 0, 1}, kUp}, Case{{0.3f, -0.5f, 0.8f}, kUp},
          Case{kForward, kRight}, Case{{2, 3, -4}, {0, 1, 0.2f}}}) {
        Quaternion q = LookRotation(c.forward, c.up);
        Vector3 f = Normalize(c.forward);
        ExpectNear(q * kForward, f);
        // Up is as close to the asked up as it can be while perpendicular to forward.
        ExpectNear(q * kUp, Normalize(ProjectOnPlane(c.up, f)));
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    }
}

TEST(LookRotation, LookingAlongRightWithWorldUpIsAQuarterYaw) {
    ExpectSameRotation(LookRotation(kRight), FromEuler({0, 90, 0}));
    ExpectSameRotation(LookRotation(kForward), kIdentity);
}

TEST(LookRotation, ForwardAlongUpStillFacesForward) {
    for (Vector3 f : {kUp, kDown, Vector3(0, 5, 0)}) {
        Quaternion q = LookRotation(f, kUp);
        ExpectNear(q * kForward, Normalize(f));
        // The turn is a plain pitch: right stays right.
        ExpectNear(q * kRight, kRight);
    }
}

TEST(LookRotation, ZeroForwardIsIdentity) {
    ExpectSameRotation(LookRotation(Vector3(0.f)), kIdentity);
}

TEST(AngleAxis, ZeroAxisIsIdentityAndAxisLengthDoesNotMatter) {
    ExpectSameRotation(AngleAxis(45.f, Vector3(0.f)), kIdentity);
    ExpectSameRotation(AngleAxis(45.f, Vector3(0, 7, 0)), AngleAxis(45.f, kUp));
}

}  // namespace
}  // namespace engine::math
