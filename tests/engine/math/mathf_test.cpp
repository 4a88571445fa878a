/*
 * Checks the scalar helpers for clamping, interpolation, stepping, wrapping and angles, mostly at
 * the inputs where a plain formula goes wrong. These include reversed or empty ranges, negative
 * values, rounding and the crossing at 360 degrees. Exact comparisons mark results that must land
 * on a value, and tolerant ones allow for float arithmetic.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Clamp, ReversedRangeIsNotUndefined) {
    EXPECT_EQ(Clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(Clamp(-5.f, 0.f, 1.f), 0.f);
    EXPECT_EQ(Clamp(0.5f, 0.f, 1.f), 0.5f);
    EXPECT_EQ(Clamp(7, 0, 3), 3);
    // std::clamp is undefined when the low bound exceeds the high one, so this order needs a
    // defined answer.
    EXPECT_EQ(Clamp(0.5f, 1.f, 0.f), 1.f);  // min wins
    EXPECT_EQ(Clamp01(1.5f), 1.f);
}

TEST(Lerp, ClampsTButUnclampedDoesNot) {
    EXPECT_EQ(Lerp(2.f, 4.f, 0.5f), 3.f);
    EXPECT_EQ(Lerp(2.f, 4.f, 2.f), 4.f);
    EXPECT_EQ(Lerp(2.f, 4.f, -1.f), 2.f);
    EXPECT_EQ(LerpUnclamped(2.f, 4.f, 2.f), 6.f);
}

TEST(InverseLerp, UndoesLerpAndHandlesAnEmptyRange) {
    EXPECT_FLOAT_EQ(InverseLerp(2.f, 4.f, 3.f), 0.5f);
    // A descending range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(InverseLerp(4.f, 2.f, 3.5f), 0.25f);
    EXPECT_EQ(InverseLerp(2.f, 4.f, 10.f), 1.f);
    // An empty range would divide 0 by 0, so the result is fixed at 0.
    EXPECT_EQ(InverseLerp(3.f, 3.f, 3.f), 0.f);
}

TEST(MoveTowards, StepsByTheLimitAndLandsExactly) {
    EXPECT_EQ(MoveTowards(0.f, 10.f, 2.5f), 2.5f);
    EXPECT_EQ(MoveTowards(0.f, -10.f, 2.5f), -2.5f);
    EXPECT_EQ(MoveTowards(9.f, 10.f, 2.5f), 10.f);
    // Once within reach the target itself is returned, since adding the difference to the start
    // could miss it by a rounding error.
    EXPECT_EQ(MoveTowards(0.3f, 0.7f, 2.5f), 0.7f);
}

TEST(Approximately, ToleratesRoundingOnly) {
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the operands: floats near a million are 0.0625 apart, so 0.5 is
    // only eight steps. Near zero a small absolute allowance applies instead.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.f, 1e-7f));
    EXPECT_FALSE(Approximately(1.f, 1.001f));
    EXPECT_FALSE(Approximately(0.f, 1e-4f));
}

TEST(Repeat, WrapsIntoTheLength) {
    struct Case {
        float t, length, expected;
    };
    // Negative inputs wrap upwards, so -0.5 in 2 gives 1.5 where fmod gives -0.5. A zero or
    // negative length gives 0.
    for (Case c :
         {Case{5.5f, 2.f, 1.5f}, Case{-0.5f, 2.f, 1.5f}, Case{4.f, 2.f, 0.f}, Case{370.f, 360.f, 10.f},
          Case{-10.f, 360.f, 350.f}, Case{3.f, 0.f, 0.f}, Case{3.f, -1.f, 0.f}}) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.expected, 1e-5f) << c.t << " in " << c.length;
    }
}

TEST(PingPong, GoesUpAndBack) {
    struct Case {
        float t, expected;
    };
    // With length 2 the full cycle is 4, so 3 is on the way back at 1, and -1 wraps to 3 and also
    // gives 1.
    for (Case c : {Case{0.f, 0.f}, Case{1.f, 1.f}, Case{2.f, 2.f}, Case{3.f, 1.f}, Case{4.f, 0.f},
                   Case{5.f, 1.f}, Case{-1.f, 1.f}}) {
        EXPECT_NEAR(PingPong(c.t, 2.f), c.expected, 1e-5f) << c.t;
    }
}

TEST(DeltaAngle, TakesTheShortWayRound) {
    struct Case {
        float from, to, expected;
    };
    // Results lie above -180 and up to 180 inclusive: a half turn stays 180, while 181 becomes
    // -179.
    for (Case c :
         {Case{10.f, 30.f, 20.f}, Case{350.f, 10.f, 20.f}, Case{10.f, 350.f, -20.f}, Case{0.f, 180.f, 180.f},
          Case{0.f, 181.f, -179.f}, Case{-720.f, 45.f, 45.f}, Case{90.f, -270.f, 0.f}}) {
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.expected, 1e-4f) << c.from << " -> " << c.to;
    }
}

TEST(Angles, LerpAndMoveTowardsCrossZero) {
    // The short turn is added to the start without wrapping the result: 350 + 0.5 × 20 = 360, not
    // 0.
    EXPECT_NEAR(LerpAngle(350.f, 10.f, 0.5f), 360.f, 1e-4f);
    EXPECT_NEAR(LerpAngle(10.f, 350.f, 0.25f), 5.f, 1e-4f);
    EXPECT_NEAR(LerpAngle(10.f, 350.f, 3.f), -10.f, 1e-4f);  // t clamped
    EXPECT_NEAR(MoveTowardsAngle(350.f, 10.f, 5.f), 355.f, 1e-4f);
    // The limit of 25 exceeds the 20 degree turn, so the target comes back as given, 10 rather
    // than 370.
    EXPECT_EQ(MoveTowardsAngle(350.f, 10.f, 25.f), 10.f);
    EXPECT_NEAR(MoveTowardsAngle(10.f, 340.f, 5.f), 5.f, 1e-4f);
}

TEST(Sign, ZeroIsPositive) {
    EXPECT_EQ(Sign(0.f), 1.f);
    EXPECT_EQ(Sign(-0.f), 1.f);
    EXPECT_EQ(Sign(3.f), 1.f);
    EXPECT_EQ(Sign(-1e-20f), -1.f);
}

TEST(SmoothStep, EasesAndClamps) {
    EXPECT_EQ(SmoothStep(2.f, 4.f, 0.f), 2.f);
    EXPECT_EQ(SmoothStep(2.f, 4.f, 1.f), 4.f);
    EXPECT_FLOAT_EQ(SmoothStep(2.f, 4.f, 0.5f), 3.f);
    EXPECT_FLOAT_EQ(SmoothStep(0.f, 1.f, 0.25f), 0.15625f);  // 3t² − 2t³
    EXPECT_EQ(SmoothStep(2.f, 4.f, 9.f), 4.f);
}

}  // namespace
}  // namespace engine::math
