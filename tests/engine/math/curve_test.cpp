/*
 * Checks keyframe curves, which sort their keys by time and blend between neighbours with cubic
 * Hermite segments shaped by the tangents. Outside the key range a curve holds its end values. The
 * fixture supplies one unsorted three-key curve, and the remaining tests build their own for the
 * ready-made shapes, key editing, infinite tangents and rejected input.
 */
#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Keys out of order on purpose: the curve sorts them.
class CurveTest : public ::testing::Test {
protected:
    // Each key lists time, value, in tangent and out tangent, so the key at time 2 arrives with
    // slope -1 and leaves with slope 0.5.
    AnimationCurve curve{{{2.f, 4.f, -1.f, 0.5f}, {0.f, 1.f, 0.f, 3.f}, {4.f, 0.f, 2.f, 0.f}}};
};

TEST_F(CurveTest, KeysAreSortedByTime) {
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_EQ(curve.Keys()[0].time, 0.f);
    EXPECT_EQ(curve.Keys()[1].time, 2.f);
    EXPECT_EQ(curve.Keys()[2].time, 4.f);
    EXPECT_EQ(curve.FirstKeyTime(), 0.f);
    EXPECT_EQ(curve.LastKeyTime(), 4.f);
}

TEST_F(CurveTest, HitsEveryKeyExactly) {
    for (const Keyframe& k : curve.Keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << k.time;
}

TEST_F(CurveTest, HoldsTheEndValuesOutside) {
    EXPECT_EQ(curve.Evaluate(-5.f), 1.f);
    EXPECT_EQ(curve.Evaluate(4.5f), 0.f);
    EXPECT_EQ(curve.Evaluate(1e9f), 0.f);
    // An infinite time must be caught by the range test before any interpolation, where it would
    // turn into NaN.
    EXPECT_EQ(curve(-std::numeric_limits<float>::infinity()), 1.f);
}

TEST_F(CurveTest, BetweenKeysFollowsTheTangents) {
    // Segment 0..2 from value 1 (out slope 3) to value 4 (in slope -1), at its middle:
    // (v0 + v1) / 2 + span × (m0 − m1) / 8 = 2.5 + 2 × 4 / 8.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.f), 3.5f);
    // Segment 2..4 from 4 (out 0.5) to 0 (in 2), a quarter in: Hermite bases at s = 0.25.
    float s = 0.25f;
    float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    // Tangents are slopes per unit of time, so they are multiplied by the span of 2 to fit s,
    // which runs from 0 to 1. The sum is 3.375 + 0.140625 + 0 - 0.1875 = 3.328125.
    EXPECT_FLOAT_EQ(curve.Evaluate(2.5f), h00 * 4.f + h10 * 2.f * 0.5f + h01 * 0.f + h11 * 2.f * 2.f);
    // The slope leaving a key is its out tangent.
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.f)) / h, 3.f, 0.02f);
    EXPECT_NEAR((curve.Evaluate(4.f) - curve.Evaluate(4.f - h)) / h, 2.f, 0.02f);
}

TEST(AnimationCurve, EmptyIsZeroAndOneKeyIsConstant) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.f);
    EXPECT_EQ(empty.LastKeyTime(), 0.f);
    // With a single key there is no segment, so its tangents of 5 have no effect.
    AnimationCurve one({{1.f, 7.f, 5.f, 5.f}});
    for (float t : {-1.f, 1.f, 3.f}) EXPECT_EQ(one.Evaluate(t), 7.f);
}

TEST(AnimationCurve, LinearConstantAndEaseInOut) {
    // The slope is (20 - 10) / (3 - 1) = 5 per unit of time, which the expected values below use.
    AnimationCurve line = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
    for (float t : {1.f, 1.5f, 2.f, 2.9f}) EXPECT_NEAR(line.Evaluate(t), 10.f + 5.f * (t - 1.f), 1e-4f) << t;
    EXPECT_EQ(line.LastKeyTime(), 3.f);

    AnimationCurve flat = AnimationCurve::Constant(0.f, 2.f, 0.4f);
    for (float t : {-1.f, 0.7f, 5.f}) EXPECT_FLOAT_EQ(flat.Evaluate(t), 0.4f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // 3t² − 2t³
    EXPECT_LT(ease.Evaluate(0.01f), 0.001f);          // flat start

    // Zero length: a jump, no division by zero.
    AnimationCurve jump = AnimationCurve::Linear(1.f, 0.f, 1.f, 5.f);
    EXPECT_EQ(jump.Evaluate(0.f), 0.f);
    EXPECT_EQ(jump.Evaluate(2.f), 5.f);
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesTakenTimes) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(1.f, 10.f), 0);
    EXPECT_EQ(c.AddKey(3.f, 30.f), 1);
    // The return value is the index where the key landed: time 2 goes between 1 and 3, so it takes
    // index 1 and pushes the later key to 2.
    EXPECT_EQ(c.AddKey(2.f, 20.f), 1);
    // A key at a taken time returns -1 and leaves the stored value at 20 rather than replacing it.
    EXPECT_EQ(c.AddKey(Keyframe{2.f, 99.f}), -1);
    ASSERT_EQ(c.Length(), 3u);
    EXPECT_EQ(c.Keys()[1].value, 20.f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.f), 20.f);
    c.RemoveKey(1);
    // An index past the end is ignored, so the length drops by one in total.
    c.RemoveKey(10);
    EXPECT_EQ(c.Length(), 2u);
    EXPECT_FLOAT_EQ(c.Evaluate(2.f), 20.f);  // flat tangents: smooth 10 → 30, middle 20
}

TEST(AnimationCurve, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite out tangent holds the left value until the next key's time is reached. Feeding
    // it to the Hermite sum would give infinity or NaN instead.
    AnimationCurve step({{0.f, 1.f, 0.f, inf}, {1.f, 5.f, 0.f, 0.f}});
    EXPECT_EQ(step.Evaluate(0.5f), 1.f);
    EXPECT_EQ(step.Evaluate(0.999f), 1.f);
    EXPECT_EQ(step.Evaluate(1.f), 5.f);
}

TEST(AnimationCurve, RejectsNonFiniteKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Time and value must be finite, unlike tangents. A NaN time would also break sorting, since
    // it compares false with every number.
    EXPECT_THROW(AnimationCurve({{nan, 1.f}}), std::invalid_argument);
    EXPECT_THROW(AnimationCurve({{0.f, std::numeric_limits<float>::infinity()}}), std::invalid_argument);
    AnimationCurve c;
    EXPECT_THROW(c.AddKey(nan, 0.f), std::invalid_argument);
    // The rejected key must leave the curve unchanged.
    EXPECT_TRUE(c.Empty());
}

}  // namespace
}  // namespace engine
