/*
 * Derives numbers, points and rotations from one process-wide 64-bit generator, so results depend
 * on the seed and on how many draws came before. Points are found by drawing in the enclosing box
 * and rejecting misses, which keeps them uniform but makes the number of draws vary.
 */
#include "engine/core/random.h"

#include <algorithm>

#include "engine/math/rotation.h"

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 g(0);
    return g;
}
void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

float Random::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    // 24 bits of a draw over [0, 2^24] so both ends can come up.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // A float holds whole numbers up to 2^24 exactly, so t reaches both 0 and 1.
    float t = static_cast<float>(d(Generator())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}
int Random::Int(int min, int max) {
    if (min > max) std::swap(min, max);
    std::uniform_int_distribution<int> d(min, max);
    return d(Generator());
}
int Random::Index(int count) {
    return count <= 1 ? 0 : Int(0, count - 1);
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}
Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}
Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float l = glm::length(p);
        // Near the centre the division would magnify rounding or divide by zero.
        if (l > 1e-3f) return p / l;
    }
}
Quaternion Random::Rotation() {
    return math::FromEuler({Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f)});
}

}  // namespace engine
