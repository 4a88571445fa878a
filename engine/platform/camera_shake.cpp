/*
 * Turns short shake requests into one summed position and rotation offset per update. ShakeOnce
 * validates a preset and queues an instance with its own seed and noise cursor; Shake is a
 * shortcut into it. Update ages the instances, scales their noise by the current fade level, adds
 * them up and then drops the finished ones. The same starting seed and the same calls give the
 * same motion.
 */
#include "engine/platform/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// Each step is reversible, so different inputs give different outputs; consecutive values of seed_
// therefore yield distinct shake seeds until the counter wraps.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

bool Valid(float x) {
    return std::isfinite(x) && x >= 0;
}

}  // namespace

float CameraShaker::Noise(uint32_t seed, int axis, double x) {
    // Value noise: random lattice values, joined by a quintic fade.
    const double cell = std::floor(x);
    const double f = x - cell;
    // Going through int64_t lets large cell numbers wrap modulo 2^32; converting an out-of-range
    // double straight to uint32_t is undefined.
    const auto i = static_cast<uint32_t>(static_cast<int64_t>(cell));
    // The hash divided by 2^31 lies in 0..2, and subtracting 1 centres it on zero.
    auto lattice = [&](uint32_t n) {
        return static_cast<float>(
                   Hash(seed * 0x9E3779B1u ^ Hash(n + static_cast<uint32_t>(axis) * 0x632BE5ABu))) /
                   2147483648.f -
               1.f;
    };
    // The fade has zero slope at both ends, so the motion has no kink where cells meet: f = 0.25
    // gives about 0.104, f = 0.5 gives 0.5.
    const double t = f * f * f * (f * (f * 6 - 15) + 10);
    const float a = lattice(i), b = lattice(i + 1);
    return a + (b - a) * static_cast<float>(t);
}

bool CameraShaker::Shake(float magnitude, float roughness, float fadeIn, float fadeOut) {
    // Bump supplies only the two influence vectors here; the other four fields are overwritten.
    ShakePreset p = ShakePreset::Bump();
    p.magnitude = magnitude;
    p.roughness = roughness;
    p.fadeIn = fadeIn;
    p.fadeOut = fadeOut;
    return ShakeOnce(p);
}

bool CameraShaker::ShakeOnce(const ShakePreset& p) {
    if (!Valid(p.magnitude) || !Valid(p.roughness) || !Valid(p.fadeIn) || !Valid(p.fadeOut)) {
        Log::Errorf(
            "camera shake refused: magnitude {}, roughness {}, fade in {}, fade out {} (all must be >= 0)",
            p.magnitude, p.roughness, p.fadeIn, p.fadeOut);
        return false;
    }
    // Finished shakes hold their slot until the next Update removes them.
    if (ActiveCount() >= kMaxShakes) {
        Log::Warningf("camera shake dropped: {} already running", kMaxShakes);
        return false;
    }
    Instance s;
    s.preset = p;
    s.seed = Hash(seed_++);
    // Start somewhere along the noise so simultaneous shakes differ.
    s.cursor = static_cast<double>(Hash(s.seed) % 1000);
    shakes_.push_back(s);
    return true;
}

ShakeOffsets CameraShaker::Update(float dt) {
    // A bad step counts as zero. A NaN would stick in age, and the shake would then never meet the
    // removal test.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    offsets_ = {};
    for (Instance& s : shakes_) {
        const ShakePreset& p = s.preset;
        s.age += dt;
        s.cursor += static_cast<double>(dt) * p.roughness;
        // Linear in over fadeIn, then linear out over fadeOut.
        float level = 0;
        // With Bump (0.1 in, 0.75 out) the level is 0.5 at 0.05 s and again at 0.475 s. The strict
        // comparisons keep a zero fade time from ever being a divisor; a zero fadeIn starts at
        // full size.
        if (s.age < p.fadeIn)
            level = static_cast<float>(s.age / p.fadeIn);
        else if (s.age < p.fadeIn + p.fadeOut)
            level = static_cast<float>(1 - (s.age - p.fadeIn) / p.fadeOut);
        const float size = p.magnitude * level;
        if (size <= 0) continue;
        // Axes 0-2 drive position and 3-5 rotation, giving six separate curves from one seed.
        const Vector3 pos{Noise(s.seed, 0, s.cursor), Noise(s.seed, 1, s.cursor), Noise(s.seed, 2, s.cursor)};
        const Vector3 rot{Noise(s.seed, 3, s.cursor), Noise(s.seed, 4, s.cursor), Noise(s.seed, 5, s.cursor)};
        offsets_.position += pos * size * p.positionInfluence;
        offsets_.rotation += rot * size * p.rotationInfluence;
    }
    // Runs after the sum so the loop never iterates over a changing vector. A preset with both
    // fades zero is removed by its first Update without moving anything.
    std::erase_if(shakes_, [](const Instance& s) { return s.age >= s.preset.fadeIn + s.preset.fadeOut; });
    return offsets_;
}

void CameraShaker::StopAll() {
    shakes_.clear();
    // Without this, Offsets() would keep the last shaken pose until the next Update.
    offsets_ = {};
}

}  // namespace engine
