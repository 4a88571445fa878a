#include "app/run_profile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "perf/alloc_counter.h"

namespace carryall {
namespace {

constexpr double kFirstBucketMs = 0.001;
constexpr double kBucketGrowth = 1.05;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

long StatusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return 0;
}

}  // namespace

RunProfile::RunProfile() : start_(Clock::now()) {
    memorySamples_.reserve(kMaxMemorySamples);
    if (const char* w = std::getenv("CARRYALL_PROFILE_WARMUP")) {
        char* end = nullptr;
        const double v = std::strtod(w, &end);
        if (end != w && std::isfinite(v) && v >= 0) warmUp_ = v;
    }
    perf::AllocCounter::Reset();
}

RunProfile::~RunProfile() {
    perf::AllocCounter::Stop();
}

void RunProfile::FrameBegin() {
    // Only steady frames count, so what a debugger catches in the counter is theirs.
    if (gameSeconds_ >= warmUp_)
        perf::AllocCounter::Start();
    else
        perf::AllocCounter::Stop();
    frameStart_ = Clock::now();
    allocsAtFrameStart_ = perf::AllocCounter::Count();
}

void RunProfile::FrameEnd(double deltaTime, bool drawn, int drawCalls, int shadowDrawCalls) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count();
    const uint64_t allocs = perf::AllocCounter::Count() - allocsAtFrameStart_;
    perf::AllocCounter::Stop();
    ++frames_;
    const double before = gameSeconds_;
    gameSeconds_ += deltaTime;
    if (std::floor(gameSeconds_ / kMemorySampleSeconds) > std::floor(before / kMemorySampleSeconds) &&
        memorySamples_.size() < kMaxMemorySamples)
        memorySamples_.push_back(ResidentKiB());
    (drawn ? drawn_ : simulated_).Add(ms);
    if (drawn) {
        lastDrawCalls_ = drawCalls;
        lastShadowDrawCalls_ = shadowDrawCalls;
        if (drawCalls > maxDrawCalls_) maxDrawCalls_ = drawCalls;
    }
    if (before < warmUp_) return;
    if (steadyFrames_ == 0 && residentAtWarmUp_ == 0) residentAtWarmUp_ = ResidentKiB();
    // Drawn frames allocate in the driver; the goal is the simulation's.
    if (drawn) return;
    ++steadyFrames_;
    steadyAllocs_ += allocs;
    if (allocs > 0) ++steadyFramesAllocating_;
    if (allocs > steadyAllocsMax_) steadyAllocsMax_ = allocs;
}

double RunProfile::WallSeconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

void RunProfile::Histogram::Add(double ms) {
    ++total;
    sumMs += ms;
    if (ms > maxMs) maxMs = ms;
    int bucket = 0;
    if (ms > kFirstBucketMs)
        bucket = static_cast<int>(std::log(ms / kFirstBucketMs) / std::log(kBucketGrowth)) + 1;
    if (bucket >= kBuckets) bucket = kBuckets - 1;
    ++counts[static_cast<size_t>(bucket)];
}

// The upper edge of the bucket that holds the p-th share: at most 5 % high.
double RunProfile::Histogram::Percentile(double p) const {
    if (total == 0) return 0;
    const auto rank = static_cast<uint64_t>(std::ceil(p * static_cast<double>(total)));
    uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += counts[static_cast<size_t>(i)];
        if (seen >= rank && seen > 0) return std::min(kFirstBucketMs * std::pow(kBucketGrowth, i), maxMs);
    }
    return maxMs;
}

nlohmann::json RunProfile::Histogram::Report() const {
    const double mean = total ? sumMs / static_cast<double>(total) : 0;
    return {{"frames", total},
            {"meanMs", mean},
            {"p50Ms", Percentile(0.5)},
            {"p99Ms", Percentile(0.99)},
            {"maxMs", maxMs},
            {"shareOfFrame", mean / kFrameBudgetMs}};
}

long RunProfile::ResidentKiB() {
    return StatusKiB("VmRSS");
}
long RunProfile::PeakKiB() {
    return StatusKiB("VmHWM");
}

nlohmann::json RunProfile::Report() const {
    const double wall = WallSeconds();
    nlohmann::json r;
    r["frames"] = frames_;
    r["gameSeconds"] = gameSeconds_;
    r["wallSeconds"] = wall;
    r["gameSecondsPerWallSecond"] = wall > 0 ? gameSeconds_ / wall : 0;
    r["simulatedFrames"] = simulated_.Report();
    r["drawnFrames"] = drawn_.Report();
    r["drawCalls"] = {{"last", lastDrawCalls_ < 0 ? nlohmann::json() : nlohmann::json(lastDrawCalls_)},
                      {"max", maxDrawCalls_ < 0 ? nlohmann::json() : nlohmann::json(maxDrawCalls_)},
                      {"lastShadowPass",
                       lastShadowDrawCalls_ < 0 ? nlohmann::json() : nlohmann::json(lastShadowDrawCalls_)}};
    r["steady"] = {{"afterGameSeconds", warmUp_},
                   {"frames", steadyFrames_},
                   {"allocsPerFrame",
                    steadyFrames_ ? static_cast<double>(steadyAllocs_) / static_cast<double>(steadyFrames_) : 0},
                   {"framesAllocating", steadyFramesAllocating_},
                   {"maxAllocsInAFrame", steadyAllocsMax_}};
    r["memoryKiB"] = {{"afterWarmUp", residentAtWarmUp_},
                      {"atEnd", ResidentKiB()},
                      {"peak", PeakKiB()},
                      {"sampleEveryGameSeconds", kMemorySampleSeconds},
                      {"samples", memorySamples_}};
    return r;
}

std::string RunProfile::Summary() const {
    const double wall = WallSeconds();
    const double mean = simulated_.total ? simulated_.sumMs / static_cast<double>(simulated_.total) : 0;
    return fmt::format("run: {:.1f} game s in {:.1f} wall s ({:.1f} game s per wall s), {} frames, "
                       "{:.3f} ms per simulated frame, {:.3f} allocations per steady frame, memory {} KiB",
                       gameSeconds_, wall, wall > 0 ? gameSeconds_ / wall : 0.0, frames_, mean,
                       steadyFrames_ ? static_cast<double>(steadyAllocs_) / static_cast<double>(steadyFrames_)
                                     : 0.0,
                       ResidentKiB());
}

}  // namespace carryall
