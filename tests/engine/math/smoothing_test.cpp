#include "engine/math/smoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/vector_ops.h"

namespace engine::math {
namespace {

struct DampCase {
    float smoothTime;
    float deltaTime;
};

class SmoothDampTable : public ::testing::TestWithParam<DampCase> {};

// From rest, the value closes in on the target monotonically, never passes it,
// and has all but arrived after a few smooth times, for fine and coarse frames.
TEST_P(SmoothDampTable, ConvergesWithoutOvershoot) {
    const DampCase c = GetParam();
    for (float target : {10.f, -3.f}) {
        float value = 0.f;
        float velocity = 0.f;
        float previousGap = std::abs(target);
        // Runs for eight smooth times plus one spare frame: 1 s at 0.25 s a frame gives 32 + 1 =
        // 33 frames. A smooth time of 0 leaves a single frame, so that case has to arrive in one
        // call.
        int frames = static_cast<int>(std::ceil(8.f * c.smoothTime / c.deltaTime)) + 1;
        for (int i = 0; i < frames; ++i) {
            value = SmoothDamp(value, target, velocity, c.smoothTime, c.deltaTime);
            ASSERT_TRUE(std::isfinite(value));
            // Multiplying by the sign lets one check serve both directions: for target -3, a value
            // of -2 becomes 2, which is within 3.
            ASSERT_LE(value * Sign(target), std::abs(target)) << "passed the target at frame " << i;
            float gap = std::abs(target - value);
            ASSERT_LE(gap, previousGap + 1e-6f) << "moved away at frame " << i;
            previousGap = gap;
        }
        EXPECT_NEAR(value, target, 0.01f * std::abs(target));
    }
}

TEST_P(SmoothDampTable, VectorConvergesWithoutOvershoot) {
    const DampCase c = GetParam();
    Vector3 target{4.f, -2.f, 8.f};
    Vector3 value{0.f};
    Vector3 velocity{0.f};
    float previousGap = Magnitude(target);
    int frames = static_cast<int>(std::ceil(8.f * c.smoothTime / c.deltaTime)) + 1;
    for (int i = 0; i < frames; ++i) {
        value = SmoothDamp(value, target, velocity, c.smoothTime, c.deltaTime);
        // Straight at the target: never past it along the way.
        ASSERT_LE(Dot(value, target), Dot(target, target) + 1e-3f) << "frame " << i;
        float gap = Distance(value, target);
        ASSERT_LE(gap, previousGap + 1e-5f) << "frame " << i;
        previousGap = gap;
    }
    EXPECT_LT(Distance(value, target), 0.01f * Magnitude(target));
}

INSTANTIATE_TEST_SUITE_P(Table, SmoothDampTable,
                         ::testing::Values(DampCase{0.1f, 1.f / 60.f}, DampCase{0.3f, 1.f / 60.f},
                                           DampCase{0.3f, 1.f / 30.f}, DampCase{1.f, 1.f / 60.f},
                                           DampCase{1.f, 0.25f}, DampCase{0.05f, 0.5f}, DampCase{2.f, 0.02f},
                                           DampCase{0.f, 1.f / 60.f}));

TEST(SmoothDamp, FastApproachStopsOnTheTarget) {
    // Heading at the target fast enough to sail past: it stops there instead.
    float velocity = 100.f;
    // Unchecked, a speed of 100 over 0.1 s would carry 9 to 19. The velocity must be cleared too,
    // or the next call would start by leaving the target.
    float value = SmoothDamp(9.f, 10.f, velocity, 0.5f, 0.1f);
    EXPECT_EQ(value, 10.f);
    EXPECT_EQ(velocity, 0.f);

    Vector3 v{0.f, 0.f, 100.f};
    Vector3 p = SmoothDamp(Vector3(0, 0, 9), Vector3(0, 0, 10), v, 0.5f, 0.1f);
    EXPECT_EQ(p, Vector3(0, 0, 10));
    EXPECT_EQ(v, Vector3(0.f));
}

TEST(SmoothDamp, ZeroStepChangesNothing) {
    float velocity = 3.f;
    EXPECT_EQ(SmoothDamp(1.f, 10.f, velocity, 0.3f, 0.f), 1.f);
    EXPECT_EQ(velocity, 3.f);
    Vector2 v2{1.f, 2.f};
    EXPECT_EQ(SmoothDamp(Vector2(0.f), Vector2(5.f), v2, 0.3f, 0.f), Vector2(0.f));
    EXPECT_EQ(v2, Vector2(1.f, 2.f));
}

TEST(SmoothDamp, MaxSpeedLimitsTheStep) {
    float velocity = 0.f;
    float value = 0.f;
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 120; ++i) {
        // The limit of 5 units a second allows about 0.083 a frame, so 120 frames cover 10 units
        // at most. Ending above 5 therefore needs at least half the permitted speed on average.
        float next = SmoothDamp(value, 1000.f, velocity, 0.2f, dt, 5.f);
        ASSERT_LE(next - value, 5.f * dt * 1.001f) << "frame " << i;
        value = next;
    }
    EXPECT_GT(value, 5.f);  // it does move
    velocity = 0.f;
    EXPECT_EQ(SmoothDamp(0.f, 1000.f, velocity, 0.2f, dt, 0.f), 0.f);
}

TEST(SmoothDamp, FollowsAMovingTarget) {
    Vector2 value{0.f};
    Vector2 velocity{0.f};
    for (int i = 0; i < 600; ++i) {
        Vector2 target{i * 0.01f, 0.f};
        value = SmoothDamp(value, target, velocity, 0.3f, 1.f / 60.f);
    }
    // Lags a steady target speed of 0.6/s by about speed × smoothTime.
    EXPECT_NEAR(5.99f - value.x, 0.6f * 0.3f, 0.02f);
}

TEST(SmoothDampAngle, TakesTheShortWayRound) {
    float velocity = 0.f;
    float angle = 350.f;
    for (int i = 0; i < 600; ++i) {
        float next = SmoothDampAngle(angle, 10.f, velocity, 0.2f, 1.f / 60.f);
        ASSERT_GE(next, angle) << "turned the long way at frame " << i;
        ASSERT_LE(next, 370.f);
        angle = next;
    }
    // The angle climbs towards 370 without being wrapped, so it is compared with 10 as a
    // difference between headings.
    EXPECT_NEAR(DeltaAngle(angle, 10.f), 0.f, 0.01f);
}

// A target that glides at 3 units/s for 1 s and then stops, followed over 2 s
// in steps of different lengths: exact steps trace one path.
class SmoothFollowSteps : public ::testing::TestWithParam<int> {};

TEST_P(SmoothFollowSteps, TracesOnePathWhateverTheStep) {
    const int perSecond = GetParam();
    const float dt = 1.f / perSecond;
    auto targetAt = [](float t) { return Vector3(3.f * std::min(t, 1.f), 0.f, 0.f); };
    Vector3 value{0.f, 0.f, 0.f};
    Vector3 velocity{0.f};
    Vector3 atHalf{0.f};
    Vector3 atOne{0.f};
    for (int i = 0; i < 2 * perSecond; ++i) {
        value = SmoothFollow(value, targetAt(i * dt), targetAt((i + 1) * dt), velocity, 0.4f, dt);
        if (i + 1 == perSecond / 2) atHalf = value;
        if (i + 1 == perSecond) atOne = value;
    }
    // The same span in one exact step per half second.
    Vector3 ref{0.f};
    Vector3 refVelocity{0.f};
    ref = SmoothFollow(ref, targetAt(0.f), targetAt(0.5f), refVelocity, 0.4f, 0.5f);
    EXPECT_NEAR(atHalf.x, ref.x, 1e-4f);
    ref = SmoothFollow(ref, targetAt(0.5f), targetAt(1.f), refVelocity, 0.4f, 0.5f);
    EXPECT_NEAR(atOne.x, ref.x, 1e-4f);
    ref = SmoothFollow(ref, targetAt(1.f), targetAt(1.f), refVelocity, 0.4f, 1.f);
    EXPECT_NEAR(value.x, ref.x, 1e-4f);
    EXPECT_NEAR(velocity.x, refVelocity.x, 1e-3f);
    // Behind a moving target by about speed x smooth time, then nearly home.
    EXPECT_NEAR(3.f - atOne.x, 3.f * 0.4f, 0.25f);
    EXPECT_NEAR(value.x, 3.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SmoothFollowSteps, ::testing::Values(2, 30, 60, 144));

TEST(SmoothFollow, StillTargetFromRestNeverPasses) {
    float value = 0.f;
    float velocity = 0.f;
    for (int i = 0; i < 300; ++i) {
        float next = SmoothFollow(value, 10.f, 10.f, velocity, 0.3f, 1.f / 30.f);
        ASSERT_GE(next, value);
        ASSERT_LE(next, 10.f);
        value = next;
    }
    EXPECT_NEAR(value, 10.f, 1e-3f);
    velocity = 2.f;
    EXPECT_EQ(SmoothFollow(value, 0.f, 0.f, velocity, 0.3f, 0.f), value);
    EXPECT_EQ(velocity, 2.f);
}

}  // namespace
}  // namespace engine::math
