#include "engine/core/fast_forward.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kStep = 1.f / 60.f;

// Runs `realFrames` real frames of `realDelta` and adds up what they asked for.
struct Totals {
    int frames = 0;
    double gameTime = 0;
    int mostInOneRealFrame = 0;
};
Totals Play(FastForward& ff, int realFrames, float realDelta) {
    Totals t;
    for (int i = 0; i < realFrames; ++i) {
        FastForward::Frames f = ff.Next(realDelta);
        t.frames += f.count;
        t.gameTime += f.count * static_cast<double>(f.deltaTime);
        t.mostInOneRealFrame = std::max(t.mostInOneRealFrame, f.count);
    }
    return t;
}

TEST(FastForward, FasterSpeedsRunMoreFramesOfTheNormalStep) {
    struct Case {
        double speed;
        int framesOver60;
    };
    for (Case c : {Case{1.5, 90}, Case{2, 120}, Case{8, 480}, Case{32, 1920}, Case{100, 6000}}) {
        FastForward ff(c.speed, kStep);
        for (int i = 0; i < 60; ++i) EXPECT_FLOAT_EQ(ff.Next(kStep).deltaTime, kStep) << c.speed;
        FastForward again(c.speed, kStep);
        Totals t = Play(again, 60, kStep);
        EXPECT_EQ(t.frames, c.framesOver60) << c.speed;
        EXPECT_NEAR(t.gameTime, c.speed, 1e-3) << c.speed;
    }
}

// Real frames come late or early; the game clock still keeps X times real time.
TEST(FastForward, UnevenRealFramesCarryTheRestOver) {
    FastForward ff(8, kStep);
    double real = 0, game = 0;
    for (int i = 0; i < 600; ++i) {
        const float d = (i % 3 == 0) ? kStep * 1.4f : kStep * 0.8f;
        FastForward::Frames f = ff.Next(d);
        real += d;
        game += f.count * static_cast<double>(f.deltaTime);
        EXPECT_FLOAT_EQ(f.deltaTime, kStep);
    }
    EXPECT_NEAR(game / real, 8.0, 0.02);
}

// A machine that cannot keep up plays slower rather than in longer frames
// or an ever-growing backlog.
TEST(FastForward, FallingBehindDropsTimeInsteadOfCatchingUp) {
    FastForward ff(8, kStep);
    Totals slow = Play(ff, 30, 0.1f);
    EXPECT_EQ(slow.mostInOneRealFrame, 16);
    EXPECT_EQ(slow.frames, 30 * 16);
    // Back to a fast machine: no burst to make up for the slow stretch.
    EXPECT_EQ(Play(ff, 10, kStep).frames, 80);
}

TEST(FastForward, UpToRealTimeOneFrameOfTheScaledTime) {
    for (double speed : {1.0, 0.5, 0.01}) {
        FastForward ff(speed, kStep);
        for (float d : {kStep, 0.05f, 0.001f}) {
            FastForward::Frames f = ff.Next(d);
            EXPECT_EQ(f.count, 1) << speed;
            EXPECT_FLOAT_EQ(f.deltaTime, static_cast<float>(d * speed)) << speed;
        }
    }
}

TEST(FastForward, NonsenseSpeedsAndStepsPlayAtRealTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (auto [speed, step] : {std::pair{0.0, kStep},
                               {-3.0, kStep},
                               {nan, kStep},
                               {inf, kStep},
                               {8.0, 0.f},
                               {8.0, -kStep},
                               {8.0, std::nanf("")}}) {
        FastForward ff(speed, step);
        EXPECT_EQ(ff.Speed(), 1.0) << speed << " " << step;
        FastForward::Frames f = ff.Next(0.02f);
        EXPECT_EQ(f.count, 1);
        EXPECT_FLOAT_EQ(f.deltaTime, 0.02f);
    }
}

}  // namespace
}  // namespace engine
