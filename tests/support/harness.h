#pragma once
// Headless test harness: a runtime with a fixed frame time (1/60 s), a seed
// and a temporary data directory.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/runtime.h"

namespace engine::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class Harness {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

    explicit Harness(uint64_t seed = 1);
    ~Harness();

    Runtime& Rt() { return *runtime_; }
    const std::filesystem::path& DataDir() const { return dataDir_.Path(); }

    void Step(int frames = 1) { runtime_->RunFrames(frames, kFrameTime); }
    // At least `seconds` of game time (rounded up to whole frames).
    void StepSeconds(float seconds);

    GameObject* Create(std::string name, Transform* parent = nullptr) {
        return runtime_->CreateObject(std::move(name), parent);
    }

private:
    TempDir dataDir_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine::test
