#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace carryall {

// What a run cost: frame times (simulation and drawn frames apart), heap
// allocations per steady frame, draw calls and memory, and how fast game time
// went by. Kept in fixed buckets, so a long soak measures itself without growing.
class RunProfile {
public:
    // Frames in the first seconds of game time load and warm caches; the
    // steady figures leave them out. CARRYALL_PROFILE_WARMUP (game seconds)
    // moves the start, e.g. to look at the last hour of a soak alone.
    static constexpr double kWarmUpSeconds = 10.0;
    // Resident memory is sampled this often (game seconds), for soaks.
    static constexpr double kMemorySampleSeconds = 600.0;
    static constexpr size_t kMaxMemorySamples = 1024;

    RunProfile();
    ~RunProfile();
    RunProfile(const RunProfile&) = delete;
    RunProfile& operator=(const RunProfile&) = delete;

    void FrameBegin();
    void FrameEnd(double deltaTime, bool drawn, int drawCalls, int shadowDrawCalls);

    double GameSeconds() const { return gameSeconds_; }
    double WallSeconds() const;
    nlohmann::json Report() const;
    // One line for the log and the terminal.
    std::string Summary() const;

    // Resident and peak memory of this process in KiB (0 where unknown).
    static long ResidentKiB();
    static long PeakKiB();

private:
    // Log-spaced, 5 % apart, from 1 µs; the last bucket takes everything slower.
    static constexpr int kBuckets = 320;
    struct Histogram {
        std::array<uint32_t, kBuckets> counts{};
        uint64_t total = 0;
        double sumMs = 0;
        double maxMs = 0;
        void Add(double ms);
        double Percentile(double p) const;
        nlohmann::json Report() const;
    };

    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    Clock::time_point frameStart_;
    uint64_t allocsAtFrameStart_ = 0;
    double warmUp_ = kWarmUpSeconds;
    double gameSeconds_ = 0;
    long long frames_ = 0;
    long long steadyFrames_ = 0;
    uint64_t steadyAllocs_ = 0;
    uint64_t steadyAllocsMax_ = 0;
    long long steadyFramesAllocating_ = 0;
    Histogram simulated_;
    Histogram drawn_;
    int lastDrawCalls_ = -1;
    int maxDrawCalls_ = -1;
    int lastShadowDrawCalls_ = -1;
    long residentAtWarmUp_ = 0;
    std::vector<long> memorySamples_;  // KiB, one per kMemorySampleSeconds
};

}  // namespace carryall
