/*
 * Checks that vibration requests are validated, logged and recorded on a machine with no
 * controller attached. Accepted requests raise a per-runtime count and become the last request;
 * refused ones leave both alone. A test::Harness supplies the runtime and has to exist before the
 * static calls.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/vibration.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

TEST(VibrationTest, RequestsAreRecordedAndLoggedWithoutAController) {
    test::Harness h;
    EXPECT_TRUE(Vibration::HasVibrator());
    EXPECT_EQ(Vibration::ApiLevel(), 29);
    LogCapture log;
    EXPECT_TRUE(Vibration::Vibrate(30, 12));
    EXPECT_EQ(Vibration::RequestCount(), 1);
    EXPECT_EQ(Vibration::LastRequest()->milliseconds, 30);
    EXPECT_EQ(Vibration::LastRequest()->amplitude, 12);
    EXPECT_FALSE(Vibration::LastRequest()->effect);
    EXPECT_TRUE(log.Contains("30 ms at 12"));
    EXPECT_EQ(log.Lines().at(0).level, LogLevel::Debug);

    for (int effect : {VibrationEffect::CLICK, VibrationEffect::DOUBLE_CLICK, VibrationEffect::HEAVY_CLICK,
                       VibrationEffect::TICK}) {
        EXPECT_TRUE(Vibration::Play(effect));
        EXPECT_EQ(Vibration::LastRequest()->effect, effect);
        EXPECT_GT(Vibration::LastRequest()->milliseconds, 0);
    }
    // One Vibrate and four effects make five.
    EXPECT_EQ(Vibration::RequestCount(), 5);
}

TEST(VibrationTest, BadRequestsAreRefused) {
    test::Harness h;
    LogCapture log;
    EXPECT_FALSE(Vibration::Vibrate(0, 100));
    EXPECT_FALSE(Vibration::Vibrate(-5, 100));
    EXPECT_FALSE(Vibration::Vibrate(20, 0));
    // Amplitude 0 and 256 lie just outside the accepted range.
    EXPECT_FALSE(Vibration::Vibrate(20, 256));
    EXPECT_FALSE(Vibration::Play(3));
    EXPECT_EQ(Vibration::RequestCount(), 0);
    EXPECT_FALSE(Vibration::LastRequest());
    // Four refused Vibrate calls and one unknown effect give five lines, whichever wording each
    // uses.
    EXPECT_EQ(log.Count("refused") + log.Count("unknown"), 5);
}

TEST(VibrationTest, EachRuntimeKeepsItsOwnRecord) {
    {
        // The first runtime is gone before the second starts, so a record kept in a plain static
        // would show here.
        test::Harness first;
        EXPECT_TRUE(Vibration::Play(VibrationEffect::TICK));
        EXPECT_EQ(Vibration::RequestCount(), 1);
    }
    test::Harness second;
    EXPECT_EQ(Vibration::RequestCount(), 0);
    EXPECT_FALSE(Vibration::LastRequest());
}

}  // namespace
}  // namespace engine
