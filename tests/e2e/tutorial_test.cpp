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

nlohmann::json Play(const std::filesystem::path& dir, const std::string& args, std::string* output = nullptr) {
    auto dump = dir / "state.json";
    auto r = e2e::RunCarryall("--headless --seed 3 --data-dir " + (dir / "data").string() + " --dump-state " +
                              dump.string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    if (output) *output = r.output;
    return ReadJson(dump);
}

TEST(TutorialRun, TheBotFollowsTheGuidedStartToItsEndAndEachStepIsReportedOnce) {
    engine::test::TempDir dir;
    std::string output;
    const nlohmann::json j = Play(dir.Path(), "--autoplay --seconds 600", &output);
    EXPECT_EQ(j["tutorial"]["finished"], true) << j["tutorial"].dump() << j["autoplay"].dump();
    // No step asks for what is not there yet (the deer before their ground
    // opens): a normal run has nothing to complain about.
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    EXPECT_EQ(j["prefs"]["World_1TutorialKey"], 1);
    EXPECT_EQ(j["tutorial"]["name"], nullptr);

    std::map<std::string, int> seen;
    std::vector<std::string> steps;
    for (const std::string& e : Events(dir.Path() / "data")) {
        ++seen[e];
        if (e.rfind("TutorialStep:", 0) == 0) steps.push_back(e);
    }
    for (const auto& [e, n] : seen) EXPECT_EQ(n, 1) << e;
    ASSERT_EQ(steps.size(), 24u);
    EXPECT_EQ(steps.front(), "TutorialStep:1_PickCash");
    EXPECT_EQ(steps[1], "TutorialStep:2_BuildGrill");
    EXPECT_EQ(steps[14], "TutorialStep:15_UpgradeCap");
    const std::vector<std::string> later(steps.begin() + 15, steps.end());
    EXPECT_EQ(later, (std::vector<std::string>{
                         "TutorialStep:16_MoreSeats", "TutorialStep:17_HireHost", "TutorialStep:18_Buy upgrade",
                         "TutorialStep:19_OpenYard", "TutorialStep:20_BuildFryer", "TutorialStep:21_Drop_Potato",
                         "TutorialStep:22_Drop_DirtyPlate", "TutorialStep:23_OpenLodge", "TutorialStep:24_HuntDeer"}));
    // Every area a step opens is reported with the count of those before it.
    for (const char* e : {"LevelProgression:World1:0_BuildGrill", "LevelProgression:World1:1_MoreSeats",
                          "LevelProgression:World1:2_HireHost", "LevelProgression:World1:3_OpenYard",
                          "LevelProgression:World1:4_BuildFryer", "LevelProgression:World1:5_OpenLodge"})
        EXPECT_EQ(seen.count(e), 1u) << e;
    EXPECT_GE(j["shop"][0]["level"].get<int>(), 1) << "the capacity bought in the shop step";
    bool grill = false;
    for (const auto& b : j["shop"])
        if (b["name"] == "GrillSpeed") grill = b["level"].get<int>() >= 1;
    EXPECT_TRUE(grill) << "the grill speed bought in its step" << j["shop"].dump();
    EXPECT_EQ(j["panels"], nlohmann::json::parse(R"(["GamePlayPanel"])")) << "no menu left open";
}

// Stops the bot after `seconds`, comes back without it (the saved step waits
// for the first touch, then is targeted again), then lets the bot finish.
void StopAndResume(int seconds, int atLeast) {
    engine::test::TempDir dir;
    const nlohmann::json first = Play(dir.Path(), "--autoplay --seconds " + std::to_string(seconds));
    const int saved = first["prefs"]["World_1StepKey"].get<int>();
    ASSERT_GE(saved, atLeast) << first["tutorial"].dump();
    ASSERT_EQ(first["tutorial"]["finished"], false);
    const size_t reported = Events(dir.Path() / "data").size();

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

    // The bot carries on from there to the end, whatever it held when stopped.
    const nlohmann::json third = Play(dir.Path(), "--autoplay --seconds 600");
    EXPECT_EQ(third["tutorial"]["finished"], true) << third["tutorial"].dump() << third["player"].dump();
    std::map<std::string, int> seen;
    for (const std::string& e : Events(dir.Path() / "data")) ++seen[e];
    for (const auto& [e, n] : seen) EXPECT_EQ(n, 1) << e;
}

TEST(TutorialRun, ARunStoppedInTheMiddleResumesAtTheSavedStepWithoutReportingAnythingAgain) {
    {
        SCOPED_TRACE("stopped while taking the burgers");
        StopAndResume(30, 3);
    }
    {
        SCOPED_TRACE("stopped after the first worker, in the yard and fryer steps");
        StopAndResume(250, 17);
    }
}

}  // namespace
