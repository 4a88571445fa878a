// With a busser hired the plates are the busser's: the bot clears one only
// when customers stand waiting for its seat, and trash it picked up on the
// way goes into the can when it passes by, not only once its hands are full.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/clear_plates_goal.h"
#include "game/autoplay/wash_dishes_goal.h"
#include "game/core/interfaces.h"
#include "game/items/container.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/player/character_hp.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/workers/ai_task_manager.h"
#include "game/workers/ai_task_pick_waste.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

// The grill's and the fryer's lines, the yard and the busser are bought.
class AutoplayBusser : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        for (const char* a : {"A02", "A03", "A04", "A05", "A07", "A10", "A12"}) {
            store.SetInt(std::string("World_1") + a + "Money", 0);
            store.SetInt(std::string("World_1") + a + "Wood", 0);
        }
    }
    void SetUp() override {
        World1Test::SetUp();
        Frames(120);
        for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
            if (w->AIActivated() && w->GetComponent<AITask_PickWaste>()) busser = w;
        player = runtime->FindObjectOfType<CharacterHP>()->gameObject()->GetComponent<Container>();
        trash = engine::Resources::Load<ItemType>("items/Trash");
        potato = engine::Resources::Load<ItemType>("items/Potato");
        for (Table* t : runtime->FindObjectsOfType<Table>())
            if (t->gameObject()->Name() == "Counter S1 Table") s1 = t;
        ASSERT_TRUE(busser && player && trash && potato && s1);
    }
    void Hold(ItemType* type, int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(player->PickItem(ItemTransfer::DropOf(type)->Create(player->transform().Position(), {0.f, 0.f, 1.f}), type));
    }
    void StandAt(engine::Vector3 p) { player->gameObject()->transform().SetPosition(p); }
    // A customer left three trash on a seat of the burger counter.
    ItemHoarder* DirtySeat() {
        SitPoint* seat = s1->Seats()[0];
        for (int i = 0; i < 3; ++i) seat->SpawnTrash(seat->PlatePos());
        AITaskData::AddWasteSpawner(seat->dishHoarder.get());
        return seat->dishHoarder.get();
    }
    bool Wants(AutoplayGoal& goal) {
        AutoplayView view(*runtime);
        return view.Refresh() && goal.Condition(view);
    }

    AITaskManager* busser = nullptr;
    Container* player = nullptr;
    ItemType* trash = nullptr;
    ItemType* potato = nullptr;
    Table* s1 = nullptr;
};

TEST_F(AutoplayBusser, TheBotClearsAPlateOnlyWhileCustomersWaitForItsSeat) {
    ItemHoarder* plate = DirtySeat();
    ClearPlatesGoal goal;
    EXPECT_FALSE(Wants(goal)) << "nobody waits: the busser's round will come";
    // A customer at the counter's stand point listens for a seat to come free.
    const auto waiting = s1->SitUpdateEvent.Subscribe([] {});
    EXPECT_TRUE(Wants(goal)) << "a dirty seat keeps a waiting customer out";
    s1->SitUpdateEvent.Unsubscribe(waiting);
    EXPECT_FALSE(Wants(goal));
    busser->gameObject()->SetActive(false);
    EXPECT_TRUE(Wants(goal)) << "without a busser every plate is the bot's";
    EXPECT_GT(plate->ItemCount(), 0);
}

TEST_F(AutoplayBusser, TrashOnTheBackGoesIntoTheCanWhenThePlayerPassesIt) {
    Hold(trash, 3);
    ClearPlatesGoal goal;
    // Table: where the player stands, what it holds besides the trash, whether it empties.
    struct Case {
        const char* where;
        engine::Vector3 at;
        int potatoes;
        bool empties;
    };
    for (const Case& c : {Case{"at the host stand, far from the can", {0.f, 0.f, 0.f}, 0, false},
                          Case{"in the aisle beside the can", {0.5f, 0.f, 8.5f}, 0, true},
                          Case{"beside the can with potatoes for the fryer", {0.5f, 0.f, 8.5f}, 2, false}}) {
        while (player->getItemCount(potato) > c.potatoes)
            if (ItemTransfer* p = player->GetItem(potato)) p->DeactivateObject();
        Hold(potato, c.potatoes - player->getItemCount(potato));
        StandAt(c.at);
        EXPECT_EQ(Wants(goal), c.empties) << c.where;
    }
    // A fryer with no room yet: the potatoes still wait for it, so passing by
    // keeps the whole stack (only full hands would go in).
    ItemHoarder* fryer = nullptr;
    for (ItemHoarder* h : runtime->FindObjectsOfType<ItemHoarder>())
        if (h->type == HoarderType::Factory && h->Type() == potato) fryer = h;
    ASSERT_NE(fryer, nullptr);
    // (Room left on the back: full hands go into the can whatever they hold.)
    if (ItemTransfer* t = player->GetItem(trash)) t->DeactivateObject();
    ASSERT_TRUE(player->HasStoreSpace());
    while (fryer->HasSpace())
        ASSERT_TRUE(fryer->AddFixedItem(ItemTransfer::DropOf(potato)->Create(fryer->transform().Position(), {0.f, 0.f, 1.f})));
    EXPECT_FALSE(Wants(goal)) << "beside the can with potatoes the full fryer will want again";
}

TEST_F(AutoplayBusser, PassingTheCanThePlayerEmptiesItsTrash) {
    Hold(trash, 3);
    StandAt({0.5f, 0.f, 8.5f});
    Frames(2);
    Autoplay bot(*runtime);
    bot.AddGoal(std::make_unique<ClearPlatesGoal>());
    for (int i = 0; i < 20 * 60 && bot.Finished().count("clearPlates") == 0; ++i) {
        bot.FrameStart();
        Frames(1);
    }
    EXPECT_EQ(player->getItemCount(trash), 0);
    EXPECT_EQ(bot.Finished().count("clearPlates"), 1u) << "the bot walked to the can for it";
}

TEST_F(AutoplayBusser, DirtyDishesOnTheBackGoToTheSinkThoughNoPlateWaits) {
    auto* dish = engine::Resources::Load<ItemType>("items/DirtyPlate");
    ASSERT_NE(dish, nullptr);
    Hold(dish, 2);
    Autoplay bot(*runtime);
    bot.AddGoal(std::make_unique<WashDishesGoal>());
    for (int i = 0; i < 30 * 60 && player->getItemCount(dish) > 0; ++i) {
        bot.FrameStart();
        Frames(1);
    }
    EXPECT_EQ(player->getItemCount(dish), 0) << "the dishes reached the sink";
}

}  // namespace
}  // namespace game::test
