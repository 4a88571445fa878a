// Workers in the real executable, headless: the bot plays a fresh game until
// it has hired the host, the waiter, the runner and the busser, then stands
// still; the staff keep the place running alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(
        std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
}

TEST(WorkersPlay, AfterHiringTheStaffTheBotStandsStillAndThePlaceKeepsRunning) {
    engine::test::TempDir dir;
    const std::string data = (dir.Path() / "data").string();
    const auto dump = dir.Path() / "state.json";
    const std::string bot = "--headless --autoplay --stand-still-after 4 --seed 3 --data-dir " + data;
    auto r = e2e::RunCarryall(bot + " --seconds 1200 --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json j = ReadJson(dump);
    ASSERT_EQ(j["autoplay"]["goal"], "standStill") << j["autoplay"].dump() << j["areas"].dump();
    std::set<std::string> kinds;
    for (const auto& w : j["workers"]) kinds.insert(w["kind"].get<std::string>());
    EXPECT_EQ(kinds, (std::set<std::string>{"Busser", "Cashier", "Host", "Runner", "Waiter"})) << j["workers"].dump();

    // Five more minutes of game time with nobody at the controls, in two
    // stretches: customers keep being served in each, about sixteen a stretch
    // (burgers only: fries and pies come from the player's harvest, and
    // customers eat where there is food).
    for (int stretch = 0; stretch < 2; ++stretch) {
        SCOPED_TRACE(stretch);
        r = e2e::RunCarryall(bot + " --speed 8 --seconds 150 --dump-state " + dump.string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        j = ReadJson(dump);
        EXPECT_EQ(j["autoplay"]["goal"], "standStill");
        EXPECT_TRUE(j["autoplay"]["finished"].empty()) << "the bot did nothing: " << j["autoplay"].dump();
        EXPECT_GE(j["customers"]["served"].get<int>(), 8) << j["customers"].dump();
        EXPECT_EQ(j["workers"].size(), 5u);
        for (const auto& w : j["workers"]) {
            EXPECT_LT(w["idle"].get<float>(), 30.f) << w.dump();
            EXPECT_NE(w["task"], "") << w.dump();
            EXPECT_EQ(w["position"].size(), 3u);
            EXPECT_TRUE(w["carried"].is_object());
        }
    }
}

}  // namespace
