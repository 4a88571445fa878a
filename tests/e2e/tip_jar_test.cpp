// The tip jar of World_1 in the real executable, headless: coins pile up on
// its tray from the start, stay there across restarts, and walking over the
// tray collects them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Tap to start, then out of the south door onto the tray beside the jar.
void WriteWalkOntoTheTray(const std::filesystem::path& p) {
    std::ofstream f(p);
    f << R"({"frame": 150, "type": "down", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 152, "type": "up", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 330, "type": "down", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 332, "type": "move", "x": 290, "y": 430})" << '\n'
      << R"({"frame": 375, "type": "up", "x": 290, "y": 430})" << '\n';
}

nlohmann::json Play(const std::filesystem::path& dir, int frames, bool walk) {
    auto script = dir / "walk.jsonl";
    WriteWalkOntoTheTray(script);
    auto dump = dir / "state.json";
    auto r = e2e::RunCarryall("--headless --frames " + std::to_string(frames) + " --data-dir " + dir.string() +
                              (walk ? " --script " + script.string() : "") + " --dump-state " + dump.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(ReadFile(dump));
}

nlohmann::json TipStack(const nlohmann::json& j) {
    for (const auto& s : j["cashStacks"])
        if (s["name"] == "Tip Stack") return s;
    return nlohmann::json();
}

TEST(TipJarPlay, CoinsPileUpFromTheStartStayAcrossRestartsAndAreCollectedByWalkingOverThem) {
    engine::test::TempDir tmp;
    auto first = Play(tmp.Path(), 600, false);
    const int piled = TipStack(first).value("shown", -1);
    EXPECT_GE(piled, 6) << first["cashStacks"].dump();
    EXPECT_LT(piled, 12);
    EXPECT_EQ(first["prefs"]["World_1TipJar"], piled) << "written by the save signal at the end";
    EXPECT_EQ(first["cash"], 0);

    auto second = Play(tmp.Path(), 600, false);
    EXPECT_EQ(TipStack(second), (nlohmann::json{{"name", "Tip Stack"}, {"shown", 12}, {"stored", 0}}))
        << "the kept coins and as many new ones again fill the tray, and it stops there";
    EXPECT_EQ(second["prefs"]["World_1TipJar"], 12);

    auto third = Play(tmp.Path(), 420, true);
    EXPECT_GE(third["cash"].get<int>(), 12) << third["player"].dump();
    const int left = TipStack(third).value("shown", -1);
    EXPECT_LT(left, 12);
    EXPECT_EQ(third["prefs"]["World_1TipJar"], left);
    EXPECT_EQ(third["prefs"]["Currency_Money"], third["cash"]);
}

}  // namespace
