// A bot's run killed without warning, again and again on one data directory:
// every restart brings back all that was saved before its kill, and progress
// never goes backwards.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/e2e/running_carryall.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

// What a store holds, read from a copy so the reading changes nothing.
nlohmann::json SavedState(const fs::path& data, const fs::path& scratch) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().rfind("prefs.db", 0) == 0)
            fs::copy_file(entry.path(), scratch / entry.path().filename());
    nlohmann::json saved = nlohmann::json::object();
    if (!fs::exists(scratch / "prefs.db")) return saved;
    auto store = engine::PreferenceStore::Open(scratch);
    for (const auto& e : store->All()) std::visit([&](const auto& v) { saved[e.key] = v; }, e.value);
    return saved;
}

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(f);
}

// Keys the game rewrites on every start or quit.
bool Bookkeeping(const std::string& key) {
    return key == "AppOpensCount" || key == "QuitTime_" || key == "firstOpen_date";
}

// Cash stacks may earn a coin in the few frames of the check run.
bool MayGrow(const std::string& key) {
    return key.find("Stack") != std::string::npos || key.find("TipJar") != std::string::npos;
}

std::set<std::string> Finished(const nlohmann::json& dump) {
    std::set<std::string> names;
    for (const auto& a : dump["areas"])
        if (a["state"] == "Finished") names.insert(a["name"].get<std::string>());
    return names;
}

bool Contains(const std::set<std::string>& all, const std::set<std::string>& part) {
    for (const auto& p : part)
        if (!all.count(p)) return false;
    return true;
}

TEST(KillNine, TwentyKillsDuringABotsRunLoseNothingThatWasSaved) {
    engine::test::TempDir tmp;
    const fs::path data = tmp.Path() / "data";
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> playMs(150, 1500);
    std::set<std::string> finishedBefore, toolsBefore;
    int keysChecked = 0;
    for (int kill = 0; kill < 20; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        {
            e2e::RunningCarryall run("--headless --autoplay --seconds 7200 --seed " + std::to_string(kill + 1) +
                                     " --data-dir " + data.string());
            std::this_thread::sleep_for(std::chrono::milliseconds(playMs(random)));
            run.Signal(SIGKILL);
            run.Wait();
        }
        const nlohmann::json saved = SavedState(data, tmp.Path() / "copy");

        const fs::path dump = tmp.Path() / "after.json";
        auto check = e2e::RunCarryall("--headless --frames 150 --data-dir " + data.string() + " --dump-state " +
                                      dump.string());
        ASSERT_EQ(check.exitCode, 0) << check.output;
        ASSERT_EQ(check.output.find("moved aside"), std::string::npos) << check.output;
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find("broken"), std::string::npos) << entry.path();
        const nlohmann::json after = ReadJson(dump);

        for (const auto& [key, value] : saved.items()) {
            if (Bookkeeping(key)) continue;
            if (MayGrow(key))
                EXPECT_GE(after["prefs"][key], value) << key << " was saved before the kill";
            else
                EXPECT_EQ(after["prefs"][key], value) << key << " was saved before the kill";
            ++keysChecked;
        }
        const std::set<std::string> finished = Finished(after);
        EXPECT_TRUE(Contains(finished, finishedBefore)) << "an area finished before came back unfinished";
        finishedBefore = finished;
        std::set<std::string> tools;
        for (const auto& t : after["tools"]) tools.insert(t.get<std::string>());
        EXPECT_TRUE(Contains(tools, toolsBefore)) << "a collected tool was lost";
        toolsBefore = tools;
    }
    // The kills fell while the bot was earning, building and carrying; the check
    // runs (2.5 s each, past the world's load) are where progress is read back.
    EXPECT_GT(keysChecked, 20 * 5);
    EXPECT_GE(finishedBefore.size(), 2u);
}

}  // namespace
