// Walking meat from the dock to the grill in the real executable, headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct Drag {
    int dx, dy;  // screen pixels from the touch point; +y is up the screen, away from the camera
    int frames;  // held this long; a drag of 0, 0 is a pause with the finger lifted
};

// Tap to start, then one touch per leg. Returns the frame after the last event.
int WriteScript(const std::filesystem::path& p, const std::vector<Drag>& legs) {
    std::ofstream f(p);
    f << R"({"frame": 120, "type": "down", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 122, "type": "up", "x": 270, "y": 480})" << '\n';
    int frame = 130;
    for (const Drag& d : legs) {
        if (d.dx == 0 && d.dy == 0) {
            frame += d.frames;
            continue;
        }
        int x = 270 + d.dx, y = 300 + d.dy;
        f << R"({"frame": )" << frame << R"(, "type": "down", "x": 270, "y": 300})" << '\n'
          << R"({"frame": )" << frame + 1 << R"(, "type": "move", "x": )" << x << R"(, "y": )" << y << "}\n"
          << R"({"frame": )" << frame + d.frames << R"(, "type": "up", "x": )" << x << R"(, "y": )" << y
          << "}\n";
        frame += d.frames + 2;
    }
    return frame;
}

// From the start: west along the hall, north past the grill, out of the west
// door onto the dock's zone, where the meat flies onto the player's back.
const std::vector<Drag> kToTheDock = {{-60, 0, 96}, {0, 60, 30}, {-60, 0, 26}, {0, 0, 90}};
// Back in through the door onto the grill input's zone, then aside so the grid shows.
const std::vector<Drag> kToTheGrill = {{60, 0, 18}, {0, 0, 80}, {60, -60, 30}, {0, 0, 30}};

// The grill and the counter stand behind the first pay zone: these walks
// start with it bought and the guided start done, as a store that has played
// that far holds them.
void SeedGrillBought(const std::filesystem::path& dir) {
    auto store = engine::PreferenceStore::Open(dir);
    store->SetInt("World_1A01Money", 0);
    store->SetInt("World_1TutorialKey", 1);
}

nlohmann::json Play(const std::vector<Drag>& legs, const std::filesystem::path& dir,
                    const std::string& extra = "") {
    SeedGrillBought(dir);
    auto script = dir / "walk.jsonl";
    int frames = WriteScript(script, legs);
    auto dump = dir / "state.json";
    auto r =
        e2e::RunCarryall("--headless --frames " + std::to_string(frames) + " --data-dir " + dir.string() +
                         " --script " + script.string() + " --dump-state " + dump.string() + " " + extra);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return nlohmann::json::parse(ReadFile(dump));
}

const nlohmann::json* Stockpile(const nlohmann::json& j, const std::string& name) {
    for (const auto& s : j["stockpiles"])
        if (s["name"] == name) return &s;
    return nullptr;
}

TEST(ItemsPlay, TheDockFillsThePlayersBackUpToTheCapacity) {
    engine::test::TempDir tmp;
    auto j = Play(kToTheDock, tmp.Path());
    const auto& carried = j["player"]["carried"];
    EXPECT_EQ(carried["capacity"], 5) << carried.dump();
    EXPECT_EQ(carried["Meat"], 5) << carried.dump();
    const auto* dock = Stockpile(j, "Dock Stockpile");
    ASSERT_NE(dock, nullptr) << j["stockpiles"].dump();
    // The parked truck puts back what was taken, as fast as it unloads.
    ASSERT_EQ(j["trucks"].size(), 1u) << j.dump();
    EXPECT_EQ(j["trucks"][0]["state"], "parked");
    EXPECT_EQ((*dock)["count"].get<int>(), 16 - 5 + j["trucks"][0]["delivered"].get<int>());
    EXPECT_EQ((*dock)["kind"], "Provider");
    EXPECT_EQ((*dock)["type"], "Meat");
}

TEST(ItemsPlay, WhatWasCarriedStandsInTheGrillsStockpile) {
    engine::test::TempDir tmp;
    std::vector<Drag> legs = kToTheDock;
    legs.insert(legs.end(), kToTheGrill.begin(), kToTheGrill.end());
    auto shot = tmp.Path() / "grill.png";
    auto j = Play(legs, tmp.Path(), "--screenshot " + shot.string());
    const auto* input = Stockpile(j, "Grill Input");
    ASSERT_NE(input, nullptr) << j["stockpiles"].dump();
    // The grill started on it at once: what it holds, works on and made is the load.
    const auto& grill = j["factories"][0];
    EXPECT_EQ((*input)["count"].get<int>() + int(grill["producing"].get<bool>()) + grill["made"].get<int>(), 5)
        << j["factories"].dump();
    EXPECT_GE(grill["made"].get<int>() + int(grill["producing"].get<bool>()), 1);
    EXPECT_EQ((*input)["capacity"], 12);
    EXPECT_EQ((*input)["kind"], "Factory");
    const auto& carried = j["player"]["carried"];
    EXPECT_FALSE(carried.contains("Meat")) << carried.dump();
    EXPECT_EQ(carried["capacity"], 5);
    // Nothing was counted twice or lost on the way.
    EXPECT_EQ((*Stockpile(j, "Dock Stockpile"))["count"].get<int>(),
              16 - 5 + j["trucks"][0]["delivered"].get<int>());
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
