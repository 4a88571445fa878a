/*
 * Gives each harness a runtime over its own temporary directory and turns seconds into whole
 * frames.
 */
#include "tests/support/harness.h"

#include <cmath>
#include <random>
#include <system_error>

namespace engine::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("carryall-test-" + std::to_string(rd()));
        std::error_code ec;
        // An existing directory yields false, so another random name is tried.
        if (std::filesystem::create_directory(path_, ec)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Harness::Harness(uint64_t seed) {
    RuntimeOptions o;
    o.seed = seed;
    o.dataDir = dataDir_.Path();
    runtime_ = std::make_unique<Runtime>(o);
}

// Members die in reverse order: runtime first, then its directory.
Harness::~Harness() = default;

void Harness::StepSeconds(float seconds) {
    // The 1e-4 absorbs float error: 0.5 s gives 30 frames, 0.51 s gives 31.
    int frames = static_cast<int>(std::ceil(seconds / kFrameTime - 1e-4f));
    Step(std::max(frames, 0));
}

}  // namespace engine::test
