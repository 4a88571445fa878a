/*
 * Checks that camera shakes stay within their fade envelope, add up, repeat for a given seed and
 * end at exactly zero. Time moves only through Update, called here at a fixed 1/60 s, so durations
 * are counted in frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/camera_shake.h"

namespace engine {
namespace {

constexpr float kDt = 1.f / 60.f;

float Largest(const Vector3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

TEST(CameraShakeTest, RisesThenDecaysToExactlyZero) {
    CameraShaker shaker;
    EXPECT_EQ(Largest(shaker.Update(kDt).position), 0.f);
    ASSERT_TRUE(shaker.Shake(4, 5, 0.2f, 0.5f));

    float peakRotation = 0;
    int frames = 0;
    for (; frames < 60 && shaker.ActiveCount() > 0; ++frames) {
        // Update moves time on before it gives the offsets, so the first frame is already at kDt.
        // The level climbs to 1 at 0.2 s and falls to 0 at 0.7 s: at t = 0.1 and at t = 0.45 it is
        // 0.5, which allows a rotation of 2.
        const float t = (frames + 1) * kDt;
        // The envelope bounds every axis: position by 0.15 × magnitude, rotation by magnitude.
        const float level = t <= 0.2f ? t / 0.2f : std::max(0.f, 1 - (t - 0.2f) / 0.5f);
        const ShakeOffsets o = shaker.Update(kDt);
        EXPECT_LE(Largest(o.position), 0.15f * 4 * level + 1e-4f) << "frame " << frames;
        EXPECT_LE(Largest(o.rotation), 4 * level + 1e-4f) << "frame " << frames;
        peakRotation = std::max(peakRotation, Largest(o.rotation));
    }
    EXPECT_GT(peakRotation, 0.5f) << "it did shake";
    EXPECT_NEAR(frames * kDt, 0.7f, 2.5f * kDt) << "ends after fade in + fade out";
    EXPECT_EQ(shaker.ActiveCount(), 0);
    const ShakeOffsets after = shaker.Update(kDt);
    EXPECT_EQ(after.position, Vector3(0.f));
    EXPECT_EQ(after.rotation, Vector3(0.f));
}

TEST(CameraShakeTest, SeveralShakesAddAndEndOnTheirOwn) {
    CameraShaker both(7), one(7);
    both.Shake(2, 3, 0, 0.3f);
    // Same seed and same first shake, so the two shakers differ only by the shake added next.
    one.Shake(2, 3, 0, 0.3f);
    both.Shake(3, 8, 0.1f, 1.f);
    EXPECT_EQ(both.ActiveCount(), 2);
    bool differs = false;
    for (int i = 0; i < 12; ++i) differs |= both.Update(kDt).rotation != one.Update(kDt).rotation;
    EXPECT_TRUE(differs);
    // 24 frames in all make 0.4 s, past the first shake's 0.3 s but short of the second's 1.1 s.
    for (int i = 0; i < 12; ++i) both.Update(kDt);
    EXPECT_EQ(both.ActiveCount(), 1) << "the short one finished first";
    for (int i = 0; i < 60 && both.ActiveCount(); ++i) both.Update(kDt);
    EXPECT_EQ(both.ActiveCount(), 0);
    EXPECT_EQ(both.Offsets().rotation, Vector3(0.f));
}

TEST(CameraShakeTest, RoughnessSetsSpeedAndSeedsRepeat) {
    auto jitter = [](float roughness) {
        CameraShaker s(3);
        // A fade-out of 10 s keeps the strength nearly level over the second measured, so the
        // summed path shows speed.
        s.Shake(1, roughness, 0, 10);
        Vector3 last = s.Update(kDt).rotation;
        float total = 0;
        for (int i = 0; i < 60; ++i) {
            const Vector3 r = s.Update(kDt).rotation;
            total += glm::length(r - last);
            last = r;
        }
        return total;
    };
    EXPECT_GT(jitter(20), 3 * jitter(1));
    EXPECT_EQ(jitter(5), jitter(5));
}

TEST(CameraShakeTest, PresetsAndBadRequests) {
    CameraShaker s;
    EXPECT_TRUE(s.ShakeOnce(ShakePreset::Bump()));
    EXPECT_TRUE(s.ShakeOnce(ShakePreset::Explosion()));
    EXPECT_TRUE(s.ShakeOnce(ShakePreset::Thud()));
    EXPECT_EQ(s.ActiveCount(), 3);
    LogCapture log;
    EXPECT_FALSE(s.Shake(-1, 1, 0, 1));
    EXPECT_FALSE(s.Shake(1, NAN, 0, 1));
    EXPECT_FALSE(s.Shake(1, 1, -0.1f, 1));
    EXPECT_EQ(log.Count("refused"), 3);
    EXPECT_EQ(s.ActiveCount(), 3);
    // A zero-length shake is over at once and leaves nothing behind.
    CameraShaker instant;
    // Accepted, although both fades are zero; a division 0 / 0 in the envelope would give NaN and
    // fail the comparison below.
    EXPECT_TRUE(instant.Shake(1, 1, 0, 0));
    instant.Update(kDt);
    EXPECT_EQ(instant.ActiveCount(), 0);
    EXPECT_EQ(instant.Update(kDt).position, Vector3(0.f));
}

}  // namespace
}  // namespace engine
