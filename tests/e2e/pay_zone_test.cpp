// The first pay zone of World_1 in the real executable, headless: paying
// from the saved currency, and what a restart brings back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/e2e/world1_walks.h"
#include "tests/support/harness.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

constexpr int kFrames = 320;
void WriteWalkOntoTheZone(const std::filesystem::path& p) {
    std::ofstream f(p);
    e2e::WriteWalkOntoTheFirstZone(f);
}

void SetMoney(const std::filesystem::path& dir, int money) {
    auto store = engine::PreferenceStore::Open(dir);
    store->SetInt("Currency_Money", money);
    // Past the guided start, which opens the first zone only at its step.
    store->SetInt("World_1TutorialKey", 1);
}

nlohmann::json Play(const std::filesystem::path& dir, bool walk) {
    auto script = dir / "walk.jsonl";
    WriteWalkOntoTheZone(script);
    auto dump = dir / "state.json";
    auto r =
        e2e::RunCarryall("--headless --frames " + std::to_string(kFrames) + " --data-dir " + dir.string() +
                         (walk ? " --script " + script.string() : "") + " --dump-state " + dump.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(ReadFile(dump));
}

const nlohmann::json* Zone(const nlohmann::json& j, const std::string& name) {
    for (const auto& z : j["payZones"])
        if (z["name"] == name) return &z;
    return nullptr;
}

TEST(PayZonePlay, AShortPurseLeavesTheRestOwedAcrossARestartAndPayingItOpensTheGrillForGood) {
    engine::test::TempDir tmp;
    SetMoney(tmp.Path(), 3);
    auto first = Play(tmp.Path(), true);
    const auto* zone = Zone(first, "Pay Zone Grill");
    ASSERT_NE(zone, nullptr) << first["payZones"].dump();
    EXPECT_EQ((*zone)["owed"], (nlohmann::json{{"Money", 2}}));
    EXPECT_EQ(first["cash"], 0);
    EXPECT_EQ(first["prefs"]["World_1A01Money"], 2);

    auto idle = Play(tmp.Path(), false);
    zone = Zone(idle, "Pay Zone Grill");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ((*zone)["owed"], (nlohmann::json{{"Money", 2}})) << "the remainder, not the price";

    SetMoney(tmp.Path(), 10);
    auto paid = Play(tmp.Path(), true);
    EXPECT_EQ(paid["cash"], 8);
    EXPECT_EQ(paid["prefs"]["World_1A01Money"], 0);

    auto after = Play(tmp.Path(), false);
    EXPECT_EQ(Zone(after, "Pay Zone Grill"), nullptr) << "a bought zone does not open again";
    ASSERT_NE(Zone(after, "Pay Zone Counter Seats"), nullptr) << "the area after it opens";
    EXPECT_EQ(after["cash"], 8);
}

}  // namespace
