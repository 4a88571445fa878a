// Money in the real executable, headless: what a run killed without warning
// brings back is what its last save held: the purse, the tip jar's stack and
// what the pay zone still asks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/e2e/running_carryall.h"
#include "tests/e2e/world1_walks.h"
#include "tests/support/harness.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Tap to start, walk onto the first zone and lift there (it takes what the
// purse holds), stand while the tip jar fills, then the app goes to the
// background and back (a save) and play goes on.
constexpr int kSaveFrame = 1500;
void WriteScript(const std::filesystem::path& p, const std::string& more = "") {
    std::ofstream f(p);
    e2e::WriteWalkOntoTheFirstZone(f);
    f << more;
    f << R"({"frame": )" << kSaveFrame << R"(, "type": "pause", "value": true})" << '\n'
      << R"({"frame": )" << kSaveFrame + 1 << R"(, "type": "pause", "value": false})" << '\n';
}

const nlohmann::json& Named(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return e;
    static const nlohmann::json none;
    return none;
}

// Plays the script on a store holding `money`, kills the run once the
// pause has saved, and returns the dump of a short run after it.
nlohmann::json KillAfterTheSaveAndRestart(const std::filesystem::path& dir, int money, const std::string& more = "") {
    const std::filesystem::path data = dir / "data";
    {
        // Past the guided start, which would hold the areas and the shop back.
        auto store = engine::PreferenceStore::Open(data);
        store->SetInt("Currency_Money", money);
        store->SetInt("World_1TutorialKey", 1);
    }
    WriteScript(dir / "play.jsonl", more);
    {
        e2e::RunningCarryall run("--headless --frames 100000 --data-dir " + data.string() + " --script " +
                                 (dir / "play.jsonl").string());
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Count(ReadFile(data / "carryall.log"), "game saved (pause)") < 1 &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(Count(ReadFile(data / "carryall.log"), "game saved (pause)"), 1) << ReadFile(data / "carryall.log");
        run.Signal(SIGKILL);
        EXPECT_EQ(run.Wait().signal, SIGKILL);
    }
    const std::filesystem::path dump = dir / "state.json";
    auto r = e2e::RunCarryall("--headless --frames 200 --data-dir " + data.string() + " --dump-state " + dump.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(ReadFile(dump));
}

TEST(MoneyRun, KilledAfterASaveComesBackWithThePurseTheStackAndTheRemainder) {
    engine::test::TempDir tmp;
    const nlohmann::json j = KillAfterTheSaveAndRestart(tmp.Path(), 3);
    EXPECT_EQ(j["cash"], 0) << "the 3 went into the zone";
    EXPECT_EQ(Named(j["payZones"], "Pay Zone Grill")["owed"], (nlohmann::json{{"Money", 2}}));
    EXPECT_EQ(Named(j["areas"], "Area 1 Grill")["state"], "InProgress");
    // Full when saved, so its generator has stood still since.
    const nlohmann::json& jar = Named(j["cashStacks"], "Tip Stack");
    EXPECT_EQ(jar["shown"], 12) << j["cashStacks"].dump();
    EXPECT_EQ(jar["stored"], 0);
}

// After the zone: the shop button, its capacity upgrade, its close button.
const std::string kBuyCapacity =
    R"({"frame": 200, "type": "down", "x": 482, "y": 540})" "\n"
    R"({"frame": 202, "type": "up", "x": 482, "y": 540})" "\n"
    R"({"frame": 260, "type": "down", "x": 394, "y": 535})" "\n"
    R"({"frame": 262, "type": "up", "x": 394, "y": 535})" "\n"
    R"({"frame": 320, "type": "down", "x": 442, "y": 684})" "\n"
    R"({"frame": 322, "type": "up", "x": 442, "y": 684})" "\n";

TEST(MoneyRun, KilledAfterASaveKeepsBoughtAreasTheAreaTheyOpenedAndTheShopLevel) {
    engine::test::TempDir tmp;
    const nlohmann::json j = KillAfterTheSaveAndRestart(tmp.Path(), 35, kBuyCapacity);
    EXPECT_EQ(j["cash"], 0) << "5 for the grill, 30 for the stack";
    EXPECT_EQ(Named(j["areas"], "Area 1 Grill")["state"], "Finished");
    EXPECT_EQ(Named(j["areas"], "Area 2 Counter Seats")["state"], "InProgress");
    EXPECT_EQ(Named(j["areas"], "Area 2 Counter Seats")["owed"], (nlohmann::json{{"Money", 40}}));
    EXPECT_EQ(Named(j["shop"], "PlayerCapacity")["level"], 1) << j["shop"].dump();
    EXPECT_EQ(j["player"]["carried"]["capacity"], 8);
}

}  // namespace
