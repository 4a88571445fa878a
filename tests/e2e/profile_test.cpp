// The executable measures its own run: frame costs, steady allocations,
// draw calls, memory and game time against wall time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(f);
}

TEST(RunProfile, HeadlessRunCountsItsFramesAndLeavesTheWarmUpOut) {
    engine::test::TempDir tmp;
    const fs::path report = tmp.Path() / "profile.json";
    // 12 s of game time: the first 10 s warm up, the last 2 s (120 frames) are steady.
    auto r = e2e::RunCarryall("--headless --frames 720 --data-dir " + (tmp.Path() / "data").string() +
                              " --profile " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("game s per wall s"), std::string::npos) << r.output;
    const auto j = ReadJson(report);
    EXPECT_EQ(j["frames"], 720);
    EXPECT_NEAR(j["gameSeconds"].get<double>(), 12.0, 1e-3);
    EXPECT_GT(j["gameSecondsPerWallSecond"].get<double>(), 0.0);
    EXPECT_EQ(j["simulatedFrames"]["frames"], 720);
    EXPECT_EQ(j["drawnFrames"]["frames"], 0);
    EXPECT_TRUE(j["drawCalls"]["last"].is_null()) << "nothing is drawn without a screen";
    EXPECT_NEAR(j["steady"]["frames"].get<double>(), 120, 1);
    const auto& sim = j["simulatedFrames"];
    EXPECT_LE(sim["p50Ms"].get<double>(), sim["p99Ms"].get<double>());
    EXPECT_LE(sim["p99Ms"].get<double>(), sim["maxMs"].get<double>());
    EXPECT_GT(j["memoryKiB"]["peak"].get<long>(), 0);
}

TEST(RunProfile, ScreenshotRunCountsTheDrawCallsOfItsLastFrame) {
    engine::test::TempDir tmp;
    const fs::path report = tmp.Path() / "profile.json";
    auto r = e2e::RunCarryall("--headless --frames 120 --data-dir " + (tmp.Path() / "data").string() +
                              " --screenshot " + (tmp.Path() / "shot.png").string() + " --profile " +
                              report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto j = ReadJson(report);
    EXPECT_EQ(j["drawnFrames"]["frames"], 1);
    EXPECT_GT(j["drawCalls"]["last"].get<int>(), 0);
    EXPECT_GE(j["drawCalls"]["max"].get<int>(), j["drawCalls"]["last"].get<int>());
}

}  // namespace
