// The guided start in the real executable, headless: the bot follows it on a
// fresh store to its end, each finished step is reported once, and a run
// stopped in the middle resumes at the saved step.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(
        std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
}

// The analytics file's events, in order.
std::vector<std::string> Events(const std::filesystem::path& data) {
    std::vector<std::string> out;
    std::ifstream f(data / "analytics.jsonl");
    for (std::string line; std::getline(f, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line)["event"]);
    return out;
}

nlohmann::json Play(const std::filesystem::path& dir, const std::string& args) {
    auto dump = dir / "state.json";
    auto r = e2e::RunCarryall("--headless --seed 3 --data-dir " + (dir / "data").string() + " --dump-state " +
                              dump.string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ReadJson(dump);
}

TEST(TutorialRun, TheBotFollowsTheGuidedStartToItsEndAndEachStepIsReportedOnce) {
    engine::test::TempDir dir;
    const nlohmann::json j = Play(dir.Path(), "--autoplay --seconds 400");
    EXPECT_EQ(j["tutorial"]["finished"], true) << j["tutorial"].dump() << j["autoplay"].dump();
    EXPECT_EQ(j["prefs"]["World_1TutorialKey"], 1);
    EXPECT_EQ(j["tutorial"]["name"], nullptr);

    std::map<std::string, int> seen;
    std::vector<std::string> steps;
    for (const std::string& e : Events(dir.Path() / "data")) {
        ++seen[e];
        if (e.rfind("TutorialStep:", 0) == 0) steps.push_back(e);
    }
    for (const auto& [e, n] : seen) EXPECT_EQ(n, 1) << e;
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(steps.front(), "TutorialStep:1_PickCash");
    EXPECT_EQ(steps[1], "TutorialStep:2_BuildGrill");
    EXPECT_EQ(steps[14], "TutorialStep:15_UpgradeCap");
    EXPECT_EQ(steps.back(), "TutorialStep:16_HuntDeer");
    EXPECT_EQ(seen.count("LevelProgression:World1:0_BuildGrill"), 1u);
    EXPECT_GE(j["shop"][0]["level"].get<int>(), 1) << "the capacity bought in the shop step";
}

TEST(TutorialRun, ARunStoppedInTheMiddleResumesAtTheSavedStepWithoutReportingAnythingAgain) {
    engine::test::TempDir dir;
    const nlohmann::json first = Play(dir.Path(), "--autoplay --seconds 30");
    const int saved = first["prefs"]["World_1StepKey"].get<int>();
    ASSERT_GE(saved, 3) << first["tutorial"].dump();
    ASSERT_EQ(first["tutorial"]["finished"], false);
    const size_t reported = Events(dir.Path() / "data").size();

    // Back without the bot: the saved step waits for the first touch, then is targeted again.
    auto script = dir.Path() / "touch.jsonl";
    {
        std::ofstream f(script);
        f << R"({"frame": 100, "type": "down", "x": 270, "y": 480})" << '\n'
          << R"({"frame": 102, "type": "up", "x": 270, "y": 480})" << '\n'
          << R"({"frame": 140, "type": "down", "x": 270, "y": 300})" << '\n'
          << R"({"frame": 142, "type": "up", "x": 270, "y": 300})" << '\n';
    }
    const nlohmann::json second = Play(dir.Path(), "--frames 200 --script " + script.string());
    EXPECT_EQ(second["tutorial"]["index"], saved) << second["tutorial"].dump();
    EXPECT_EQ(second["prefs"]["World_1StepKey"], saved);
    EXPECT_EQ(Events(dir.Path() / "data").size(), reported) << "no step is reported twice";

    // The bot carries on from there to the end.
    const nlohmann::json third = Play(dir.Path(), "--autoplay --seconds 400");
    EXPECT_EQ(third["tutorial"]["finished"], true) << third["tutorial"].dump();
    std::map<std::string, int> seen;
    for (const std::string& e : Events(dir.Path() / "data")) ++seen[e];
    for (const auto& [e, n] : seen) EXPECT_EQ(n, 1) << e;
}

}  // namespace
