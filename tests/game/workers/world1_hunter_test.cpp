// World_1's hunter on the real content: hired behind its pay zone, it walks
// over the border into the hunting ground, shoots deer with its own bow and
// carries the meat back to the grill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/fight_manager.h"
#include "game/combat/weapon_manager.h"
#include "game/combat/weapon_data.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"
#include "game/player/character_mode_swap.h"
#include "game/register.h"
#include "game/workers/ai_task_hunt.h"
#include "game/workers/ai_task_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Hunter : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        SeedForestBought(store);
        store.SetInt("World_1A14Money", 0);
    }
    AITaskManager* Hunter() {
        for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
            if (w->AIActivated() && w->gameObject()->Name() == "Hunter") return w;
        return nullptr;
    }
    template <class T>
    T* Named(const std::string& name) {
        for (T* t : runtime->FindObjectsOfType<T>(true))
            if (t->gameObject()->Name() == name) return t;
        return nullptr;
    }
};

TEST_F(World1Hunter, TheHiredHunterHuntsDeerAndBringsTheMeatToTheGrill) {
    Frames(120);  // the boot scene hands over to the world
    AITaskManager* hunter = Hunter();
    ASSERT_NE(hunter, nullptr) << "area 14 bought: the hunter is hired";
    auto* fight = hunter->GetComponent<FightManager>();
    auto* weapons = hunter->GetComponent<WeaponManager>();
    auto* swap = hunter->GetComponent<CharacterModeSwap>();
    ASSERT_TRUE(fight && weapons && swap);
    ASSERT_NE(weapons->currentWeaponData, nullptr);
    EXPECT_FLOAT_EQ(weapons->currentWeaponData->Range, 5.5f) << "its own bow";
    auto* hunt = hunter->GetComponent<AITask_Hunt>();
    ASSERT_NE(hunt, nullptr);
    EXPECT_FLOAT_EQ(hunt->distanceFromTarget, 4.f);

    AnimalSpawner* deer = Named<AnimalSpawner>("Deer Meadow");
    ItemHoarder* grillIn = nullptr;
    for (ItemHoarder* h : runtime->FindObjectsOfType<ItemHoarder>(true))
        if (h->Name() == "Grill Input") grillIn = h;
    ASSERT_TRUE(deer && grillIn);
    ItemType* meat = engine::Resources::Load<ItemType>("items/Meat");
    // Only the hunter feeds it here: no runner, and the player stands still.
    while (grillIn->ItemCount() > 0) grillIn->UseItem();

    bool crossed = false, hunted = false, carriedBack = false, dumpedHunting = false;
    int fed = 0, last = 0, maxCarried = 0;
    const int killedBefore = deer->killedCount();
    for (int second = 0; second < 180 && fed < 4; ++second) {
        Frames(60);
        const float z = hunter->transform().Position().z;
        if (z < -15.5f) crossed = true;
        if (swap->FightMode()) hunted = true;
        if (hunter->CurrentTask() == hunt && !dumpedHunting) {
            nlohmann::json dump;
            DumpState(*runtime, dump);
            for (const auto& w : dump["workers"])
                if (w["kind"] == "Hunter") dumpedHunting = w["task"] == "AITask_Hunt";
        }
        const int carried = hunter->container()->getItemCount(meat);
        maxCarried = std::max(maxCarried, carried);
        if (carried > 0 && z > -15.5f) carriedBack = true;
        const int now = grillIn->ItemCount();
        fed += std::max(0, now - last);
        last = now;
        // The grill cooks what it gets; keep its input from filling up.
        while (grillIn->ItemCount() > 4) {
            grillIn->UseItem();
            last = grillIn->ItemCount();
        }
    }
    EXPECT_TRUE(crossed) << "into the hunting ground";
    EXPECT_TRUE(hunted) << "fight mode over the border";
    EXPECT_GT(deer->killedCount() - killedBefore, 0) << "deer shot";
    EXPECT_EQ(maxCarried, hunter->container()->GetInventory()->Maxcapacity()) << "hunts until its pack is full";
    EXPECT_TRUE(carriedBack);
    EXPECT_GE(fed, 4) << "the meat reaches the grill";
    EXPECT_TRUE(dumpedHunting) << "the state dump shows the hunter's task";
}

}  // namespace
}  // namespace game::test
