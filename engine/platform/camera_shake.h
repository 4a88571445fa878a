#pragma once
// One-shot camera shakes. Each shake rises over its fade-in, then dies away
// over its fade-out; while alive it moves along smooth noise whose size is
// the magnitude and whose speed is the roughness. Several shakes add up.
// The owner (the camera rig) adds Update()'s offsets to the camera's local
// pose each frame; with no shake running they are exactly zero.
#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace engine {

struct ShakeOffsets {
    Vector3 position{0.f};
    Vector3 rotation{0.f};  // Euler degrees
};

struct ShakePreset {
    float magnitude;
    float roughness;
    float fadeIn;
    float fadeOut;
    // Position moves by magnitude × this (units), rotation by magnitude × this (degrees).
    Vector3 positionInfluence{0.15f};
    Vector3 rotationInfluence{1.f};

    // A light knock: a hit, a dropped crate.
    static ShakePreset Bump() { return {2.5f, 4.f, 0.1f, 0.75f, Vector3{0.15f}, Vector3{1.f}}; }
    // A blast: sharp and rough.
    static ShakePreset Explosion() { return {5.f, 10.f, 0.f, 1.5f, Vector3{0.25f}, Vector3{4.f, 1.f, 1.f}}; }
    // A heavy thud: slow and large.
    static ShakePreset Thud() {
        return {4.f, 2.f, 0.05f, 0.6f, Vector3{0.f, 0.3f, 0.f}, Vector3{1.f, 0.f, 0.5f}};
    }
};

class CameraShaker {
public:
    static constexpr int kMaxShakes = 32;

    explicit CameraShaker(uint32_t seed = 1) : seed_(seed) {}

    // Starts a shake; magnitude and roughness >= 0, fade times >= 0 seconds.
    // Returns false (logged) for bad values or when kMaxShakes are running.
    bool Shake(float magnitude, float roughness, float fadeIn, float fadeOut);
    bool ShakeOnce(const ShakePreset& preset);

    // Advances every shake by `dt` seconds and returns the summed offsets.
    ShakeOffsets Update(float dt);
    const ShakeOffsets& Offsets() const { return offsets_; }
    int ActiveCount() const { return static_cast<int>(shakes_.size()); }
    void StopAll();

private:
    struct Instance {
        ShakePreset preset;
        double age = 0;     // seconds since the start
        double cursor = 0;  // position along the noise
        uint32_t seed = 0;
    };
    // Smooth noise in [-1, 1] along one axis of one shake.
    static float Noise(uint32_t seed, int axis, double x);

    uint32_t seed_;
    std::vector<Instance> shakes_;
    ShakeOffsets offsets_;
};

}  // namespace engine
