/*
 * Runs the real executable and judges it from outside, by its exit code, its printed output, the
 * JSON state dump and the screenshot. Runs that play get a data directory inside a temporary
 * folder, so one test's save does not reach another; tests about saving run twice on the same
 * folder. Input comes from script files with one JSON object per line, each tied to a frame. At
 * the normal step, 60 frames make one second of game time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/items/inventory.h"
#include "tests/e2e/run_app.h"
#include "tests/e2e/virtual_display.h"
#include "tests/support/harness.h"

namespace {

TEST(App, HeadlessRunOfSixtyFramesExitsCleanly) {
    engine::test::TempDir data;
    auto r = e2e::RunCarryall("--headless --frames 60 --data-dir " + data.Path().string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(App, HelpListsTheOptions) {
    auto r = e2e::RunCarryall("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* o : {"--headless", "--frames", "--seconds", "--seed", "--data-dir", "--content"})
        EXPECT_NE(r.output.find(o), std::string::npos) << o;
}

}  // namespace

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty string. A strict JSON parse of it throws, so
    // a missing dump fails the test.
    std::ifstream f(p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(App, UnwritableDataDirectoryIsOneClearErrorAndNoPlay) {
    engine::test::TempDir tmp;
    // A directory under a plain file can never be made, even by root.
    auto file = tmp.Path() / "plain";
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the executable starts.
    std::ofstream(file) << "x";
    auto r = e2e::RunCarryall("--headless --frames 5 --data-dir " + (file / "data").string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("data directory"), std::string::npos) << r.output;
}

TEST(App, ScriptedQuitEndsTheRunAndTheDumpSaysWhere) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "quit.jsonl";
    std::ofstream(script) << "{\"frame\": 10, \"type\": \"quit\"}\n";
    auto dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --frames 100 --data-dir " + tmp.Path().string() + " --script " +
                              script.string() + " --dump-state " + dump.string());
    // Stops the test here on a failed run, since the lines below need a dump to parse.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(ReadFile(dump));
    // The script quits at frame 10 and the limit is 100, so a smaller frame number shows that the
    // script ended the run.
    EXPECT_LT(j["frame"].get<int>(), 100);
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(j.contains("time"));
}

TEST(App, MalformedScriptNamesTheLine) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "bad.jsonl";
    std::ofstream(script)
        << "{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": \"soon\"}\n";
    auto r =
        e2e::RunCarryall("--headless --data-dir " + tmp.Path().string() + " --script " + script.string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(":2"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(App, BuiltInContentIsClean) {
    auto r = e2e::RunCarryall(std::string("--check-content ") + CARRYALL_CONTENT_DIR);
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(App, BrokenContentIsReportedAndStartsNothing) {
    engine::test::TempDir tmp;
    std::filesystem::create_directories(tmp.Path() / "scenes");
    std::ofstream(tmp.Path() / "build.json") << R"({"scenes": ["", "Boot"]})";
    // Holds two separate faults: an unknown component class in the first object and a number for
    // the name of the second. The path /objects/1/name counts from 0, so finding it shows that the
    // check went on after the first fault.
    std::ofstream(tmp.Path() / "scenes/Boot.json")
        << R"({"objects": [{"name": "a", "components": [{"class": "NoSuchThing"}]}, {"name": 3}]})";
    auto check = e2e::RunCarryall("--check-content " + tmp.Path().string());
    EXPECT_NE(check.exitCode, 0);
    EXPECT_NE(check.output.find("scenes/Boot.json"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("NoSuchThing"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("/objects/1/name"), std::string::npos)
        << check.output;  // every error, not the first

    // Playing the same content must be refused with the same complaint, rather than starting
    // without the unknown component.
    auto play = e2e::RunCarryall("--headless --frames 5 --content " + tmp.Path().string() + " --data-dir " +
                                 (tmp.Path() / "data").string());
    EXPECT_NE(play.exitCode, 0);
    EXPECT_NE(play.output.find("NoSuchThing"), std::string::npos) << play.output;
}

}  // namespace

namespace {

// Plays three seconds of game time and returns the parsed dump. The caller owns the directory, so
// a second call on it continues from the first run's save and overwrites its dump. A failed run is
// recorded but does not stop the function, which still tries to parse.
nlohmann::json RunAndDump(const std::filesystem::path& data, const std::string& extra = "") {
    auto dump = data / "state.json";
    auto r = e2e::RunCarryall("--headless --seconds 3 --data-dir " + data.string() + " --dump-state " +
                              dump.string() + " " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(ReadFile(dump));
}

TEST(AppBoot, FreshStartEndsInTheFirstWorldAndCountsAppOpens) {
    engine::test::TempDir tmp;
    auto first = RunAndDump(tmp.Path());
    // Index and name are checked together, so a reordered scene list fails here even when the name
    // still matches.
    EXPECT_EQ(first["scene"]["index"], 2);
    EXPECT_EQ(first["scene"]["name"], "World_1");
    EXPECT_EQ(first["prefs"]["AppOpensCount"], 1);
    EXPECT_TRUE(first["prefs"].contains("firstOpen_date"));
    EXPECT_TRUE(first["prefs"].contains("QuitTime_"));
    // Same directory again: the open count must go from 1 to 2, while the first-open date must
    // stay as the first run wrote it.
    auto second = RunAndDump(tmp.Path());
    EXPECT_EQ(second["prefs"]["AppOpensCount"], 2);
    EXPECT_EQ(second["prefs"]["firstOpen_date"], first["prefs"]["firstOpen_date"]);
}

TEST(AppBoot, DamagedStoreIsSetAsideAndPlayGoesOn) {
    engine::test::TempDir tmp;
    std::ofstream(tmp.Path() / "prefs.db") << "this is not a database at all, just some garbage bytes";
    auto dump = RunAndDump(tmp.Path());
    EXPECT_EQ(dump["scene"]["index"], 2);
    // A count of 1 shows that play began on a new store in place of the damaged one.
    EXPECT_EQ(dump["prefs"]["AppOpensCount"], 1);
    bool setAside = false;
    // rfind with position 0 can match only at the start, which makes it a prefix test; whatever
    // follows the prefix in the file name is free.
    for (auto& e : std::filesystem::directory_iterator(tmp.Path()))
        if (e.path().filename().string().rfind("prefs.db.broken-", 0) == 0) setAside = true;
    EXPECT_TRUE(setAside);
}

}  // namespace

namespace {

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& p) {
    std::string bytes = ReadFile(p);
    // Width and height sit at bytes 16 and 20, after the 8-byte signature and the first chunk's
    // length and type, so 24 bytes are needed. The letters PNG start at the signature's second
    // byte. Anything else gives {0, 0}, which differs from the size the tests expect.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        // The highest byte comes first: 00 00 03 C0 is 3 * 256 + 192 = 960. The cast to uint8_t
        // has to come before the widening, because C0 is negative where char is signed and would
        // fill the upper bits with ones.
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

TEST(AppScreenshot, HeadlessRunWritesAPortraitPng) {
    engine::test::TempDir tmp;
    auto shot = tmp.Path() / "shot.png";
    auto r = e2e::RunCarryall("--headless --frames 30 --data-dir " + tmp.Path().string() + " --screenshot " +
                              shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>{540, 960}));
}

}  // namespace

namespace {

// Tap to start, then press in the lower middle and drag up, holding until
// `releaseFrame` (about two seconds by default).
void WriteWalkScript(const std::filesystem::path& p, int releaseFrame = 260) {
    std::ofstream f(p);
    // The tap lands in the middle of the 540 by 960 screen at frame 120, two seconds in, and has
    // to find the start panel already open. The second press, from frame 130, is the one that
    // walks.
    f << R"({"frame": 120, "type": "down", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 122, "type": "up", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 130, "type": "down", "x": 270, "y": 200})" << '\n';
    // One move per frame, from y 220 at frame 131 to y 400 at frame 140. The finger then rests
    // there until the release, so releaseFrame should be above 140; a smaller one would put the
    // release before the end of the drag.
    for (int i = 1; i <= 10; ++i)
        f << R"({"frame": )" << 130 + i << R"(, "type": "move", "x": 270, "y": )" << 200 + i * 20 << "}\n";
    f << R"({"frame": )" << releaseFrame << R"(, "type": "up", "x": 270, "y": 400})" << '\n';
}

TEST(AppPlay, TapToStartThenDragUpWalksThePlayerForward) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "walk.jsonl";
    WriteWalkScript(script);
    auto dump = tmp.Path() / "state.json";
    auto shot = tmp.Path() / "shot.png";
    auto r = e2e::RunCarryall("--headless --frames 300 --data-dir " + tmp.Path().string() + " --script " +
                              script.string() + " --dump-state " + dump.string() + " --screenshot " +
                              shot.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(ReadFile(dump));
    ASSERT_TRUE(j["player"].contains("position")) << j.dump();
    // Index 2 is z, the way forward, and index 0 is x. A drag straight up must cover at least 2
    // units with hardly any sideways drift.
    EXPECT_GE(j["player"]["position"][2].get<double>(), 2.0) << j["player"].dump();
    EXPECT_NEAR(j["player"]["position"][0].get<double>(), 0.0, 0.5);
    // The start panel has closed; the gameplay panel shows.
    EXPECT_EQ(j["panels"], nlohmann::json::array({"GamePlayPanel"}));
    EXPECT_EQ(PngSize(shot), (std::pair<uint32_t, uint32_t>{540, 960}));
}

// The start panel covers the screen: the first touch starts play and walks nowhere.
TEST(AppPlay, TheFirstTouchOnlyStartsPlay) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "drag.jsonl";
    // There is no tap before this press, so it is the first touch. It covers the same path as the
    // walking drag and is held just as long, which would move the player if the start panel let it
    // through.
    std::ofstream(script) << R"({"frame": 130, "type": "down", "x": 270, "y": 200})" << '\n'
                          << R"({"frame": 140, "type": "move", "x": 270, "y": 400})" << '\n'
                          << R"({"frame": 260, "type": "up", "x": 270, "y": 400})" << '\n';
    auto dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --frames 300 --data-dir " + tmp.Path().string() + " --script " +
                              script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(ReadFile(dump));
    // The absolute value catches a step backwards as well. The panel list below shows that the
    // touch did start play, so standing still is not just a game that never began.
    EXPECT_LT(std::abs(j["player"]["position"][2].get<double>()), 0.1);
    EXPECT_EQ(j["panels"], nlohmann::json::array({"GamePlayPanel"}));
}

}  // namespace

namespace {

TEST(AppPlay, WalkingAtTheCliffStopsAtItsEdge) {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "cliff.jsonl";
    {
        // The inner block closes the script before the executable reads it.
        std::ofstream f(script);
        // No release follows the last move, so the finger stays down to the end of the run. Frames
        // 140 to 720 are about 9.7 seconds; at 5 units a second the edge is reached after about 6,
        // which leaves more than 3 seconds of pushing against it.
        f << R"({"frame": 120, "type": "down", "x": 270, "y": 480})" << '\n'
          << R"({"frame": 122, "type": "up", "x": 270, "y": 480})" << '\n'
          << R"({"frame": 130, "type": "down", "x": 270, "y": 200})" << '\n'
          << R"({"frame": 140, "type": "move", "x": 270, "y": 400})" << '\n';
    }
    auto dump = tmp.Path() / "state.json";
    // Ten seconds of walking would carry the player 50 units; the ground ends at z = 30.
    auto r = e2e::RunCarryall("--headless --frames 720 --data-dir " + tmp.Path().string() + " --script " +
                              script.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto j = nlohmann::json::parse(ReadFile(dump));
    auto p = j["player"]["position"];
    // Above 28 shows that the player came to the edge and was not held up earlier, below 30 that
    // it did not step over, and a height near 0 that it did not fall.
    EXPECT_GT(p[2].get<double>(), 28.0) << p.dump();
    EXPECT_LT(p[2].get<double>(), 30.0) << p.dump();
    EXPECT_NEAR(p[1].get<double>(), 0.0, 0.2) << p.dump();
}

}  // namespace

namespace {

// Runs the walk script in a folder of its own, so each call starts without a save. An empty
// display name means a headless run; otherwise a window opens on that display.
nlohmann::json DragAt(const std::string& speed, const std::string& display = "") {
    engine::test::TempDir tmp;
    auto script = tmp.Path() / "drag.jsonl";
    WriteWalkScript(script, 310);  // three seconds of drag, then one to come to rest
    auto dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall(std::string(display.empty() ? "--headless " : "") + "--frames 400 --speed " +
                                  speed + " --data-dir " + tmp.Path().string() + " --script " +
                                  script.string() + " --dump-state " + dump.string(),
                              display);
    EXPECT_EQ(r.exitCode, 0) << speed << ": " << r.output;
    // With exceptions turned off, a dump that cannot be parsed comes back as a discarded value
    // instead of throwing here.
    return nlohmann::json::parse(ReadFile(dump), nullptr, false);
}

// Headless runs are unpaced: the speed changes nothing, down to the last bit.
TEST(AppSpeed, HeadlessDragIsTheSameAtEverySpeed) {
    nlohmann::json normal = DragAt("1");
    ASSERT_TRUE(normal["player"].contains("position")) << normal.dump();
    EXPECT_GT(normal["player"]["position"][2].get<double>(), 10.0) << normal["player"].dump();
    // Game time is the frame count times the fixed step: 400 frames at 60 a second give about
    // 6.667 seconds.
    EXPECT_NEAR(normal["time"].get<double>(), 400 / 60.0, 1e-3);
    for (const char* speed : {"8", "32"}) {
        nlohmann::json fast = DragAt(speed);
        // Whole JSON values are compared with no tolerance, so a difference in any player field
        // fails, not only one in the position.
        EXPECT_EQ(fast["player"], normal["player"]) << speed;
        EXPECT_EQ(fast["time"], normal["time"]) << speed;
        EXPECT_EQ(fast["panels"], normal["panels"]) << speed;
    }
}

// A paced window plays faster by running more frames of the normal step, so
// it walks where the headless run walks.
TEST(AppSpeed, WindowedFastForwardPlaysTheHeadlessGame) {
    e2e::VirtualDisplay display;
    // A machine that cannot provide a display skips the test and gives the reason, rather than
    // failing.
    if (!display.Ready()) GTEST_SKIP() << display.Why();
    nlohmann::json normal = DragAt("1");
    ASSERT_TRUE(normal["player"].contains("position")) << normal.dump();
    for (const char* speed : {"8", "32"}) {
        nlohmann::json fast = DragAt(speed, display.Name());
        ASSERT_TRUE(fast["player"].contains("position")) << speed << ": " << fast.dump();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(fast["player"]["position"][axis].get<double>(),
                        normal["player"]["position"][axis].get<double>(), 0.05)
                << speed << " axis " << axis;
        // The frame limit is the same 400 at each speed. If speed stretched the step instead of
        // the pace, the time would come out larger.
        EXPECT_NEAR(fast["time"].get<double>(), normal["time"].get<double>(), 1e-3) << speed;
        EXPECT_EQ(fast["panels"], normal["panels"]) << speed;
    }
}

}  // namespace

namespace {

// What a player carried and earned is still there after the game is closed
// and opened again. No input of the first world changes a count yet, so the
// store is seeded through the game's own inventory save.
TEST(AppRestart, InventoryCountsSurviveRestartingTheExecutable) {
    engine::test::TempDir tmp;
    {
        auto store = engine::PreferenceStore::Open(tmp.Path());
        engine::Prefs::SetCurrent(store.get());
        game::ItemType burger, money;
        burger.Name = "Burger";
        money.Name = "Money";
        money.TakeSpace = false;
        game::Inventory player, currency;
        // The prefix and the item's name make up the preference key: "Player_" and "Burger" give
        // "Player_Burger", which is read back at the end.
        player.save_prefix = "Player_";
        currency.save_prefix = "Currency_";
        ASSERT_TRUE(player.TryAdd(&burger, 3));
        ASSERT_TRUE(currency.TryAdd(&money, 250));
        player.Save();
        currency.Save();
        // Detaches the store before the block destroys it, so Prefs is not left pointing at a dead
        // object. The block also ends before the executable opens the same directory.
        engine::Prefs::SetCurrent(nullptr);
    }
    // The nested pairs become JSON objects, as in {"Money": 250}. Whole objects are compared, so
    // an extra item or inventory fails too.
    const nlohmann::json expected = {{"Currency", {{"Money", 250}}}, {"PlayerInventory", {{"Burger", 3}}}};
    auto first = RunAndDump(tmp.Path());
    EXPECT_EQ(first["inventories"], expected) << first.dump();
    // The second run shows that the first neither lost nor doubled the counts on its way through
    // loading and quitting.
    auto second = RunAndDump(tmp.Path());
    EXPECT_EQ(second["inventories"], expected) << second.dump();
    EXPECT_EQ(second["prefs"]["Player_Burger"], 3);
    EXPECT_EQ(second["prefs"]["AppOpensCount"], 2);
}

}  // namespace
