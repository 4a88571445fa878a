#pragma once
// A random stream for looks only (an animal's idle, a fidget's timing), apart
// from the play's generator: adding a randomised look to content then never
// changes how a seeded run plays. Each runtime starts it from the same seed.
#include <random>

#include "engine/core/per_world.h"

namespace game {

class LooksRandom {
public:
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);

private:
    static inline engine::PerWorld<std::mt19937> stream{std::mt19937(0x1005u)};
};

}  // namespace game
