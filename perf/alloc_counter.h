#pragma once
// Counts heap allocations made while counting is on: global operator new
// (every form, which also takes the physics module's new blocks for
// Bullet) and the navigation library's own allocator.
// Counting is meant for the measured part of a run only: a benchmark's
// loop, or the executable's steady frames under --profile.
#include <cstdint>

namespace perf {

class AllocCounter {
public:
    static void Start();
    static void Stop();
    static uint64_t Count();
    static void Reset();
    // Called for each counted allocation; does nothing (see the definition).
    static void Counted();
};

}  // namespace perf
