// The shop in the real executable, headless: tap past the start panel, tap the
// HUD's shop button, and the dump shows the shop open with its upgrades.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

TEST(ShopPlay, TheHudButtonOpensTheShopWithEachUpgradeAtItsFirstLevel) {
    engine::test::TempDir tmp;
    // Past the guided start, which shows the shop button only at its step.
    engine::PreferenceStore::Open(tmp.Path())->SetInt("World_1TutorialKey", 1);
    auto script = tmp.Path() / "shop.jsonl";
    {
        std::ofstream f(script);
        // The start panel, then the shop button on the right edge, a little above the middle.
        f << R"({"frame": 100, "type": "down", "x": 270, "y": 300})" << '\n'
          << R"({"frame": 102, "type": "up", "x": 270, "y": 300})" << '\n'
          << R"({"frame": 130, "type": "down", "x": 482, "y": 540})" << '\n'
          << R"({"frame": 132, "type": "up", "x": 482, "y": 540})" << '\n';
    }
    auto dump = tmp.Path() / "state.json";
    auto shot = tmp.Path() / "shop.png";
    auto r = e2e::RunCarryall("--headless --frames 170 --data-dir " + tmp.Path().string() + " --script " +
                              script.string() + " --dump-state " + dump.string() + " --screenshot " +
                              shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dump);
    auto j = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(j["panels"], nlohmann::json::parse(R"(["GamePlayPanel", "ShopPanel"])")) << j["panels"].dump();
    EXPECT_EQ(j["shop"], nlohmann::json::parse(R"([
        {"name": "PlayerCapacity", "level": 0, "nextPrice": 30},
        {"name": "PlayerSpeed", "level": 0, "nextPrice": 60},
        {"name": "ToolPower", "level": 0, "nextPrice": 80},
        {"name": "WorkerCapacity", "level": 0, "nextPrice": 120},
        {"name": "WorkerSpeed", "level": 0, "nextPrice": 100},
        {"name": "TruckSpeed", "level": 0, "nextPrice": 100},
        {"name": "GrillSpeed", "level": 0, "nextPrice": 80}])"))
        << j["shop"].dump();
    EXPECT_EQ(j["player"]["carried"]["capacity"], 5);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
