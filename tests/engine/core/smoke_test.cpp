/*
 * Steps a fresh harness 60 times and checks that the frames add up to one second.
 */
#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace engine {
namespace {

TEST(RuntimeSmoke, FramesAdvanceTime) {
    test::Harness h;
    h.Step(60);
    EXPECT_EQ(Time::FrameCount(), 60u);
    EXPECT_NEAR(h.Rt().GetClock().gameTime, 1.0, 1e-4);
    EXPECT_EQ(h.Rt().GetClock().frameCount, 60u);
}

}  // namespace
}  // namespace engine
