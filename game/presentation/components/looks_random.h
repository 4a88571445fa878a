#pragma once
// A random stream for looks and sounds only (an animal's idle, a fidget's
// timing, a sound's volume and clip), apart from the play's generator: adding a randomised look to content then never
// changes how a seeded run plays. Each runtime starts it from the same seed.
#include <random>
#include <vector>

#include "engine/core/per_world.h"

namespace game {

class LooksRandom {
public:
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // An index in [0, count); 0 when count is not positive.
    static int Index(int count);
    template <class T>
    static const T& Pick(const std::vector<T>& list) {
        return list[static_cast<size_t>(Index(static_cast<int>(list.size())))];
    }

private:
    static inline engine::PerWorld<std::mt19937> stream{std::mt19937(0x1005u)};
};

}  // namespace game
