#include "game/presentation/components/looks_random.h"

#include <algorithm>
#include <cstdint>

namespace game {

float LooksRandom::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    // 24 bits of a draw over [0, 2^24] so both ends can come up.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    const float t = static_cast<float>(d(stream.get())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

int LooksRandom::Index(int count) {
    if (count <= 1) return 0;
    std::uniform_int_distribution<int> d(0, count - 1);
    return d(stream.get());
}

}  // namespace game
