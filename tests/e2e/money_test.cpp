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
void WriteScript(const std::filesystem::path& p) {
    std::ofstream f(p);
    e2e::WriteWalkOntoTheFirstZone(f);
    f << R"({"frame": )" << kSaveFrame << R"(, "type": "pause", "value": true})" << '\n'
      << R"({"frame": )" << kSaveFrame + 1 << R"(, "type": "pause", "value": false})" << '\n';
}

const nlohmann::json& Named(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e["name"] == name) return e;
    static const nlohmann::json none;
    return none;
}

TEST(MoneyRun, KilledAfterASaveComesBackWithThePurseTheStackAndTheRemainder) {
    engine::test::TempDir tmp;
    const std::filesystem::path data = tmp.Path() / "data";
    engine::PreferenceStore::Open(data)->SetInt("Currency_Money", 3);
    WriteScript(tmp.Path() / "play.jsonl");
    {
        e2e::RunningCarryall run("--headless --frames 100000 --data-dir " + data.string() + " --script " +
                                 (tmp.Path() / "play.jsonl").string());
        // One save comes with the world's load, the next is the pause.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Count(ReadFile(data / "carryall.log"), "game saved") < 2 &&
               std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_GE(Count(ReadFile(data / "carryall.log"), "game saved"), 2) << ReadFile(data / "carryall.log");
        run.Signal(SIGKILL);
        EXPECT_EQ(run.Wait().signal, SIGKILL);
    }

    const std::filesystem::path dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --frames 200 --data-dir " + data.string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json j = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(j["cash"], 0) << "the 3 went into the zone";
    EXPECT_EQ(Named(j["payZones"], "Pay Zone Grill")["owed"], (nlohmann::json{{"Money", 2}}));
    // Full when saved, so its generator has stood still since.
    const nlohmann::json& jar = Named(j["cashStacks"], "Tip Stack");
    EXPECT_EQ(jar["shown"], 12) << j["cashStacks"].dump();
    EXPECT_EQ(jar["stored"], 0);
}

}  // namespace
