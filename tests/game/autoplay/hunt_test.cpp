// The bot hunts when the grill needs meat the dock cannot give: over the
// border into the hunting ground, deer shot until the stack is full, and back
// to the grill with the meat.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_dump.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/hunt_goal.h"
#include "game/combat/animal_spawner.h"
#include "game/items/container.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/player/character_hp.h"
#include "game/player/character_mode_swap.h"
#include "game/stations/hoarder_truck_fill.h"
#include "game/tutorial/hunt_tutorial.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/workers/ai_task_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class AutoplayHunt : public World1Test {
protected:
    // The grill, the back yard and the forest with its hunting ground are bought.
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        SeedForestBought(store);
    }
    ItemHoarder* Stockpile(const std::string& name) {
        for (ItemHoarder* h : runtime->FindObjectsOfType<ItemHoarder>())
            if (h->Name() == name) return h;
        return nullptr;
    }
    // The truck is held away and the dock emptied: the dock cannot give.
    void DryDock() {
        auto* truck = runtime->FindObjectOfType<HoarderTruckFill>();
        ASSERT_NE(truck, nullptr);
        truck->Lock(true);
        ItemHoarder* dock = Stockpile("Dock Stockpile");
        ASSERT_NE(dock, nullptr);
        while (dock->ItemCount() > 0)
            if (ItemTransfer* m = dock->GetItem()) m->DeactivateObject();
    }
};

TEST_F(AutoplayHunt, WithTheDockDryItHuntsDeerUntilTheStackIsFullAndFeedsTheGrill) {
    Frames(120);
    DryDock();
    Autoplay::Start(*runtime);
    auto* meat = engine::Resources::Load<ItemType>("items/Meat");
    ASSERT_NE(meat, nullptr);
    Container* player = runtime->FindObjectOfType<CharacterHP>()->gameObject()->GetComponent<Container>();
    auto* mode = player->gameObject()->GetComponent<CharacterModeSwap>();
    ItemHoarder* grill = Stockpile("Grill Input");
    ASSERT_NE(grill, nullptr);
    AnimalSpawner* deer = nullptr;
    for (const auto& [type, s] : AnimalSpawner::spawners().entries)
        if (type == meat) deer = s.get();
    ASSERT_NE(deer, nullptr);

    bool wentHunting = false, fullInFightMode = false;
    int mostMeat = 0;
    for (int s = 0; s < 240; ++s) {
        Frames(60);
        wentHunting = wentHunting || mode->FightMode();
        const int carried = player->getItemCount(meat);
        mostMeat = std::max(mostMeat, carried);
        if (mode->FightMode() && !player->HasStoreSpace()) fullInFightMode = true;
        if (fullInFightMode && !mode->FightMode() && grill->ItemCount() > 0) break;
    }
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    EXPECT_TRUE(wentHunting) << j.dump();
    EXPECT_GE(deer->killedCount(), 1) << j.dump();
    EXPECT_GE(j["autoplay"]["finished"].value("hunt", 0), 1) << j.dump();
    EXPECT_GE(mostMeat, 2) << "two meat a deer flew into the stack";
    EXPECT_TRUE(fullInFightMode) << "it hunted until the stack was full";
    EXPECT_FALSE(mode->FightMode()) << "and came back over the border";
    EXPECT_GT(grill->ItemCount(), 0) << "with meat for the grill " << j.dump();
}

// A run stopped at the hunting step, with the forest open.
class AutoplayHuntStep : public AutoplayHunt {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        SeedForestBought(store);
        store.SetInt("World_1A01Money", 0);
        store.SetInt("World_1StepKey", 23);
    }
};

TEST_F(AutoplayHuntStep, TheBotHuntsForTheHuntingStepThoughTheDockHasMeat) {
    Frames(120);
    TutorialManager* m = TutorialManager::Instance;
    ASSERT_NE(m, nullptr);
    Autoplay::Start(*runtime);
    Hunt_Tutorial* step = nullptr;
    for (int i = 0; i < 60 * 10 && !step; ++i) {
        Frames(1);
        step = dynamic_cast<Hunt_Tutorial*>(m->CurrentStepComponent());
    }
    ASSERT_NE(step, nullptr) << "resumed at the hunting step";
    auto* meat = engine::Resources::Load<ItemType>("items/Meat");
    AnimalSpawner* deer = nullptr;
    for (const auto& [type, s] : AnimalSpawner::spawners().entries)
        if (type == meat) deer = s.get();
    ASSERT_NE(deer, nullptr);
    EXPECT_NE(step->target(), nullptr) << "the guide points at a deer";
    EXPECT_TRUE(m->hasPointer());
    for (int s = 0; s < 180 && !TutorialManager::IsFinished(); ++s) Frames(60);
    nlohmann::json j;
    DumpAutoplay(*runtime, j);
    EXPECT_TRUE(TutorialManager::IsFinished()) << j.dump();
    EXPECT_GE(deer->killedCount(), 1) << j.dump();
    EXPECT_GE(j["autoplay"]["finished"].value("tutorial", 0), 1) << "hunted for the step itself " << j.dump();
}

TEST_F(AutoplayHunt, KilledInTheHuntingGroundThePlayerComesBackCarryingOnTheCarryingSide) {
    Frames(120);
    DryDock();
    Autoplay::Start(*runtime);
    auto* hp = runtime->FindObjectOfType<CharacterHP>();
    ASSERT_NE(hp, nullptr);
    auto* mode = hp->gameObject()->GetComponent<CharacterModeSwap>();
    Container* pack = hp->gameObject()->GetComponent<Container>();
    ASSERT_TRUE(mode && pack);
    for (int s = 0; s < 120 * 60 && !mode->FightMode(); ++s) Frames(1);
    ASSERT_TRUE(mode->FightMode()) << "the bot went over the border";
    Frames(30);
    ASSERT_EQ(pack->pack.get(), pack->alternatePack.get()) << "the bag carries in the hunting ground";
    hp->TakeDamage(hp->currentHealth(), engine::Vector3(0.f), nullptr);
    ASSERT_TRUE(hp->IsDead());
    hp->Respawn();
    // Well before the bot could walk back to the border.
    Frames(30);
    EXPECT_FALSE(mode->FightMode());
    EXPECT_EQ(pack->pack.get(), pack->defaultPack.get()) << "the stack is back, not the bag";
}

// The hunter (area 14) hired as well.
class AutoplayHuntHired : public AutoplayHunt {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        AutoplayHunt::SeedStore(store);
        store.SetInt("World_1A14Money", 0);
    }
};

TEST_F(AutoplayHuntHired, WithAHunterHiredTheBotLeavesTheGrillsMeatToIt) {
    Frames(120);
    AITaskManager* hunter = nullptr;
    for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
        if (w->AIActivated() && w->gameObject()->Name() == "Hunter") hunter = w;
    ASSERT_NE(hunter, nullptr);
    DryDock();
    ItemHoarder* grill = Stockpile("Grill Input");
    ASSERT_NE(grill, nullptr);
    while (grill->ItemCount() > 0)
        if (ItemTransfer* m = grill->GetItem()) m->DeactivateObject();
    AutoplayView view(*runtime);
    ASSERT_TRUE(view.Refresh());
    HuntGoal goal;
    EXPECT_FALSE(goal.Condition(view)) << "the hunter shoots for the grill";
    hunter->gameObject()->SetActive(false);
    EXPECT_TRUE(goal.Condition(view)) << "without one the bot goes hunting";
}

}  // namespace
}  // namespace game::test
