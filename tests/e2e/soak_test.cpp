// Two hours of game time under the bot: memory stays flat once the world has
// grown, and no customer or worker stands stuck on its way.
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

TEST(Soak, TwoHoursOfABotsPlayKeepMemoryFlatAndNobodyStuck) {
    engine::test::TempDir tmp;
    const fs::path profile = tmp.Path() / "profile.json";
    const fs::path dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --autoplay --seed 3 --seconds 7200 --data-dir " +
                              (tmp.Path() / "data").string() + " --profile " + profile.string() +
                              " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto p = ReadJson(profile);
    const auto& samples = p["memoryKiB"]["samples"];
    ASSERT_EQ(samples.size(), 12u) << p.dump(2);
    // The second hour buys little; whatever it holds then it holds at the end.
    const long hour = samples[5].get<long>();
    const long end = samples[11].get<long>();
    EXPECT_LE(end - hour, 4 * 1024) << "memory grew in the second hour: " << samples.dump();
    std::printf("soak: memory %ld KiB after the warm-up, %ld at one hour, %ld at two hours; %.0f game s per wall s\n",
                p["memoryKiB"]["afterWarmUp"].get<long>(), hour, end,
                p["gameSecondsPerWallSecond"].get<double>());

    const auto d = ReadJson(dump);
    EXPECT_LT(d["customers"]["longestStall"].get<double>(), 30.0) << d["customers"].dump();
    // One waiting for good at a seat or a desk keeps ageing; a visit takes about two minutes.
    EXPECT_LT(d["customers"]["longestVisit"].get<double>(), 600.0) << d["customers"].dump();
    // The place keeps running to the end: about 1,000 are served in the two hours.
    EXPECT_GT(d["customers"]["served"].get<int>(), 600);
    EXPECT_LT(d["autoplay"]["stuck"].get<double>(), 30.0) << d["autoplay"].dump();
}

}  // namespace
