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

}  // namespace game
