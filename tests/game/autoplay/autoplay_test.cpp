// The bot's policy: goals asked in order, a failing condition passes the
// turn on, a dropped goal waits before it is asked again; and the standing
// policy playing the first world through the finger alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_dump.h"
#include "game/autoplay/autoplay_view.h"
#include "game/economy/economy_dump.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"
#include "game/items/items_dump.h"
#include "game/stations/stations_dump.h"
#include "game/tutorial/tutorial_dump.h"
#include "game/ui/ui_dump.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

nlohmann::json Stockpile(engine::Runtime& runtime, const std::string& name) {
    nlohmann::json j;
    DumpStockpiles(runtime, j);
    for (auto& s : j["stockpiles"])
        if (s["name"] == name) return s;
    return {};
}

using AutoplayWorld1 = World1Test;

// A goal whose condition and ending are set by the test.
struct ScriptedGoal : AutoplayGoal {
    ScriptedGoal(const char* k, bool wanted, Status ends, int frames) : kind(k), wanted(wanted), ends(ends), frames(frames) {}
    const char* Kind() const override { return kind; }
    bool Condition(AutoplayView&) override {
        ++asked;
        return wanted;
    }
    void Begin(AutoplayView&, Steering&) override { ++begun, left = frames; }
    Status Step(AutoplayView&, Steering&, float) override { return --left > 0 ? Status::Running : ends; }
    const char* kind;
    bool wanted;
    Status ends;
    int frames, left = 0, asked = 0, begun = 0;
};

TEST_F(AutoplayWorld1, AGoalNotWantedPassesTheTurnAndADroppedOneWaitsBeforeItIsAskedAgain) {
    Autoplay bot(*runtime);
    auto take = [&](ScriptedGoal* g) {
        bot.AddGoal(std::unique_ptr<AutoplayGoal>(g));
        return g;
    };
    ScriptedGoal* never = take(new ScriptedGoal("never", false, AutoplayGoal::Status::Finished, 1));
    ScriptedGoal* flaky = take(new ScriptedGoal("flaky", true, AutoplayGoal::Status::Dropped, 10));
    ScriptedGoal* steady = take(new ScriptedGoal("steady", true, AutoplayGoal::Status::Finished, 30));
    Frames(120);
    // The boot scene has handed over; play one second with the panel tapped away.
    for (int i = 0; i < 60; ++i) {
        bot.FrameStart();
        Frames(1);
    }
    EXPECT_GT(never->asked, 0);
    EXPECT_EQ(never->begun, 0);
    // Dropped once, then left alone for its retry delay while the next goal runs.
    EXPECT_EQ(flaky->begun, 1);
    EXPECT_GE(steady->begun, 1);
    EXPECT_EQ(bot.Finished().count("flaky"), 0u);
    EXPECT_EQ(bot.Finished().at("steady"), steady->begun - (std::string(bot.CurrentGoal()) == "steady"));
}

TEST_F(AutoplayWorld1, EveryStockpileZoneHasAPointToStandOnInsideIt) {
    Frames(120);
    std::vector<HoarderZone*> zones;
    runtime->FindObjectsOfType(zones);
    ASSERT_FALSE(zones.empty());
    for (HoarderZone* z : zones) EXPECT_TRUE(AutoplayView::StandPoint(*z, 0.35f)) << z->Name();
}

TEST_F(AutoplayWorld1, FeedsTheGrillFromTheDockAndTheCounterFromTheGrill) {
    Autoplay& bot = Autoplay::Start(*runtime);
    Frames(120 * 60);
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    // Five at a time from the dock, between serving the desks, and burgers on to the counter.
    EXPECT_GE(j["autoplay"]["finished"].value("feedStation", 0), 3) << j.dump();
    EXPECT_GE(j["autoplay"]["finished"].value("carryProduct", 0), 2) << j.dump();
    DumpTrucks(*runtime, j);
    const int taken = 16 - Stockpile(*runtime, "Dock Stockpile")["count"].get<int>() +
                      j["trucks"][0]["delivered"].get<int>();
    EXPECT_GE(taken, 3 * 5) << "what left the dock, with what the truck brought back";
    EXPECT_LT(bot.Stuck(), 5.f);
}

// A new game: nothing bought, nothing in the purse.
class AutoplayNewWorld1 : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore&) override {}
};

TEST_F(AutoplayNewWorld1, FollowsTheGuidedStartFromTheTipJarThroughTheFirstZoneToTheGrillsBurgers) {
    Autoplay& bot = Autoplay::Start(*runtime);
    Frames(60 * 60);
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    DumpMoney(*runtime, j);
    DumpTutorial(*runtime, j);
    EXPECT_EQ(j["payZones"][0]["owed"]["Money"], 0) << "the first unlock within the first minute: " << j.dump();
    // Tip jar, grill, dock meat, grill input, cooking, burgers out, counter.
    EXPECT_GE(j["tutorial"]["index"].get<int>(), 7) << j.dump();
    EXPECT_GE(j["autoplay"]["finished"].value("tutorial", 0), 5) << j.dump();
    EXPECT_LT(bot.Stuck(), 5.f) << "it waits while the camera looks elsewhere";
}

// A stack that keeps coming back full, and the money for a bigger one.
class AutoplayRichWorld1 : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        store.SetInt("Currency_Money", 30);
    }
};

TEST_F(AutoplayRichWorld1, BuysTheBiggerStackThroughTheShopOnceTheStackKeepsComingBackFull) {
    Autoplay::Start(*runtime);
    Frames(90 * 60);
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    DumpCarried(*runtime, j);
    DumpPanels(*runtime, j);
    // A quick hand earns a second level within the time.
    EXPECT_GE(j["autoplay"]["finished"].value("buyUpgrade", 0), 1) << j.dump();
    EXPECT_GE(j["player"]["carried"]["capacity"].get<int>(), 8) << j.dump();
    EXPECT_EQ(j["panels"], nlohmann::json::array({"GamePlayPanel"})) << "the shop is shut again";
    // The bot went back to work: the grill keeps being fed.
    EXPECT_GE(j["autoplay"]["finished"].value("feedStation", 0), 2) << j.dump();
}

}  // namespace
}  // namespace game::test
