#pragma once
// One seeded generator for the whole game, so a run with a seed repeats.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Whole number from `min` to `max`, both included ("0 to 359").
    static int Int(int min, int max);
    // Index in [0, count); count must be at least 1.
    static int Index(int count);
    static float Value() { return Range(0.f, 1.f); }
    static bool Chance(float probability) { return Range(0.f, 1.f) < probability; }
    // A point inside the unit sphere / circle, and one on the unit sphere.
    static Vector3 InsideUnitSphere();
    static Vector2 InsideUnitCircle();
    static Vector3 OnUnitSphere();
    static Quaternion Rotation();
    template <class T>
    static const T& Pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(Index(static_cast<int>(items.size())))];
    }
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) std::swap(items[i], items[Int(0, i)]);
    }
    static std::mt19937_64& Generator();
};

}  // namespace engine
