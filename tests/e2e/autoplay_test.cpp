// The bot in the real executable, headless: it feeds the grill from the
// dock through the finger alone, the same seed plays the same game, and its
// recorded input replays to the same state without it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/run_app.h"
#include "tests/e2e/running_carryall.h"
#include "tests/support/harness.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(
        std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
}

// Wall-clock dates differ from run to run; nothing else may.
nlohmann::json WithoutDates(nlohmann::json j) {
    for (const char* key : {"QuitTime_", "firstOpen_date", "NotificationOffsetDate"}) j["prefs"].erase(key);
    // Reminders fire at times counted from the real clock.
    for (auto& n : j["notifications"]) n.erase("time");
    return j;
}

nlohmann::json Play(const std::filesystem::path& dir, const std::string& args) {
    auto dump = dir / "state.json";
    auto r = e2e::RunCarryall("--headless --seconds 120 --seed 7 --data-dir " + (dir / "data").string() +
                              " --dump-state " + dump.string() + " " + args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ReadJson(dump);
}

// A fresh game: the bot collects the tip jar, buys the grill and feeds it.
TEST(AutoplayRun, FeedsTheGrillUntilFullAndPlaysTheSameGameTwice) {
    engine::test::TempDir a, b;
    const nlohmann::json first = Play(a.Path(), "--autoplay --record " + (a.Path() / "bot.jsonl").string());
    const nlohmann::json second = Play(b.Path(), "--autoplay");

    EXPECT_GE(first["autoplay"]["finished"].value("feedStation", 0), 3) << first["autoplay"].dump();
    EXPECT_GT(first["factories"][0]["made"].get<int>(), 0) << first["factories"].dump();
    // The grill and at least one zone after it, paid through the guided start.
    int bought = 0;
    for (const auto& area : first["areas"]) bought += area["state"] == "Finished";
    EXPECT_GE(bought, 2) << first["areas"].dump();
    EXPECT_LT(first["autoplay"]["stuck"].get<double>(), 5.0);
    EXPECT_EQ(WithoutDates(first), WithoutDates(second));

    // The finger it recorded, replayed without the bot, plays the same game.
    engine::test::TempDir c;
    nlohmann::json replay = Play(c.Path(), "--script " + (a.Path() / "bot.jsonl").string());
    nlohmann::json played = WithoutDates(first);
    played.erase("autoplay");
    EXPECT_EQ(played, WithoutDates(replay));
}

// Ten minutes of a fresh game: the bot keeps the place running and grows it.
TEST(AutoplayRun, TenMinutesServeCustomersBuyAreasAndGatherWhatTheyAsk) {
    engine::test::TempDir dir;
    auto dump = dir.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --autoplay --seconds 600 --seed 1 --data-dir " +
                              (dir.Path() / "data").string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json j = ReadJson(dump);
    EXPECT_GE(j["customers"]["served"].get<int>(), 5) << j["customers"].dump();
    int finished = 0;
    for (const auto& a : j["areas"]) finished += a["state"] == "Finished";
    EXPECT_GE(finished, 3) << j["areas"].dump();
    EXPECT_GE(j["autoplay"]["finished"].value("gather", 0), 1) << j["autoplay"].dump();
    EXPECT_GE(j["autoplay"]["finished"].value("buyUpgrade", 0), 1) << j["autoplay"].dump();
    EXPECT_LT(j["autoplay"]["stuck"].get<double>(), 30.0) << j["autoplay"].dump();
    const nlohmann::json& player = j["player"];
    ASSERT_TRUE(player.contains("health") && player.contains("maxHealth")) << player.dump();
    EXPECT_GE(player["health"].get<int>(), 0) << player.dump();
    EXPECT_LE(player["health"].get<int>(), player["maxHealth"].get<int>()) << player.dump();
    EXPECT_TRUE(player["mode"] == "carry" || player["mode"] == "fight") << player.dump();
}

}  // namespace

namespace {

// World_1 from an empty data directory to the last unlock, twice at once: the
// bot buys every area, finishes the guided start, serves over a hundred
// customers, and both runs end in the same state.
TEST(AutoplayRun, TheWholeWorldFromTheFirstTapToTheLastUnlockTheSameTwice) {
    engine::test::TempDir a, b;
    const std::string args = "--headless --autoplay --speed 16 --seed 1 --seconds 2700";
    e2e::RunningCarryall first(args + " --data-dir " + (a.Path() / "data").string() + " --dump-state " +
                               (a.Path() / "state.json").string());
    e2e::RunningCarryall second(args + " --data-dir " + (b.Path() / "data").string() + " --dump-state " +
                                (b.Path() / "state.json").string());
    const e2e::Run r1 = first.Wait();
    const e2e::Run r2 = second.Wait();
    ASSERT_EQ(r1.exitCode, 0) << r1.output;
    ASSERT_EQ(r2.exitCode, 0) << r2.output;
    const nlohmann::json j = ReadJson(a.Path() / "state.json");
    int finished = 0;
    for (const auto& area : j["areas"]) {
        EXPECT_EQ(area["state"], "Finished") << area.dump();
        finished += area["state"] == "Finished";
    }
    EXPECT_EQ(finished, 22);
    EXPECT_TRUE(j["tutorial"]["finished"].get<bool>()) << j["tutorial"].dump();
    EXPECT_GT(j["customers"]["served"].get<int>(), 100) << j["customers"].dump();
    // The bus at the terminal loaded the world again inside the run, once:
    // the boot's change and the terminal's, and the level number went up one.
    size_t changes = 0;
    for (size_t at = r1.output.find("game saved (scene change)"); at != std::string::npos;
         at = r1.output.find("game saved (scene change)", at + 1))
        ++changes;
    EXPECT_EQ(changes, 2u) << r1.output;
    EXPECT_EQ(j["prefs"]["LN"], 2) << j["prefs"].dump();
    EXPECT_EQ(j["scene"]["name"], "World_1");
    // Customers were served before the change and go on being served after it.
    const int afterChange = j["customers"]["servedInScene"].get<int>();
    EXPECT_GE(afterChange, 20) << j["customers"].dump();
    EXPECT_GE(j["customers"]["served"].get<int>() - afterChange, 20) << j["customers"].dump();
    EXPECT_EQ(WithoutDates(j), WithoutDates(ReadJson(b.Path() / "state.json")));
}

// The terminal's bus loads World_1 again in the same process: the world comes
// back bought from the store and its staff and customers carry on as after a
// fresh start. On this seed the waiters once jammed a provider's zone with a
// load of two kinds a while after the change, and nobody was served again.
TEST(AutoplayRun, AfterTheTerminalLoadsTheWorldAgainCustomersAreStillServed) {
    engine::test::TempDir a;
    const auto r = e2e::RunCarryall("--headless --autoplay --seed 3 --seconds 3900 --data-dir " +
                                    (a.Path() / "data").string() + " --dump-state " +
                                    (a.Path() / "state.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json j = ReadJson(a.Path() / "state.json");
    std::vector<size_t> changes;
    for (size_t at = r.output.find("game saved (scene change)"); at != std::string::npos;
         at = r.output.find("game saved (scene change)", at + 1))
        changes.push_back(at);
    ASSERT_EQ(changes.size(), 2u) << "the boot's change and the terminal's";
    EXPECT_EQ(j["prefs"]["LN"], 2) << j["prefs"].dump();
    int finished = 0;
    for (const auto& area : j["areas"]) finished += area["state"] == "Finished";
    EXPECT_EQ(finished, 22) << j["areas"].dump();
    EXPECT_EQ(j["workers"].size(), 8u) << j["workers"].dump();
    for (const auto& w : j["workers"]) EXPECT_NE(w["task"], "") << w.dump();
    const nlohmann::json& c = j["customers"];
    EXPECT_GE(c["servedInScene"].get<int>(), 30) << c.dump();
    EXPECT_GT(c["served"].get<int>(), c["servedInScene"].get<int>()) << c.dump();
    // Nothing in the new world looks for what went with the old one.
    EXPECT_EQ(r.output.find("[error]", changes[1]), std::string::npos) << r.output.substr(changes[1]);
}

}  // namespace
