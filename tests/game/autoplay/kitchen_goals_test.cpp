// The bot's kitchen chores on the first world: dirty plates to the sink, and
// potatoes fetched for a fryer that nothing stocks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/autoplay/carry_goal.h"
#include "game/autoplay/fetch_material_goal.h"
#include "game/autoplay/wash_dishes_goal.h"
#include "game/core/interfaces.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/stations/factory.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/stations/washing_machine.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

// The fryer's line is bought (and what opens it), with the sink behind it.
class AutoplayKitchen : public World1Test {
public:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        for (const char* a : {"A01", "A02", "A04", "A05"}) {
            store.SetInt(std::string("World_1") + a + "Money", 0);
            store.SetInt(std::string("World_1") + a + "Wood", 0);
        }
    }
    template <class T>
    T* Named(const std::string& name) {
        for (T* t : runtime->FindObjectsOfType<T>())
            if (t->gameObject()->Name() == name) return t;
        return nullptr;
    }
    static int Finished(Autoplay& bot, const std::string& kind) {
        auto it = bot.Finished().find(kind);
        return it == bot.Finished().end() ? 0 : it->second;
    }
    void Play(Autoplay& bot, int frames) {
        for (int i = 0; i < frames; ++i) {
            bot.FrameStart();
            Frames(1);
        }
    }
};

TEST_F(AutoplayKitchen, CarriesDirtyPlatesLeftAtTheFriesCounterToTheSink) {
    Frames(120);
    Table* s2 = Named<Table>("Counter S2 Table");
    WashingMachine* sink = runtime->FindObjectOfType<WashingMachine>();
    ASSERT_TRUE(s2 && sink);
    // A customer ate three portions and went: three dirty plates wait on its seat.
    SitPoint* seat = s2->Seats()[0];
    ItemHoarder* plate = seat->dishHoarder.get();
    for (int i = 0; i < 3; ++i) seat->SpawnTrash(seat->PlatePos());
    AITaskData::AddWasteSpawner(plate);
    ASSERT_EQ(plate->ItemCount(), 3);

    Autoplay bot(*runtime);
    bot.AddGoal(std::make_unique<WashDishesGoal>());
    int washed = 0;
    sink->hoarder->ItemUseEvent.Subscribe([&] { ++washed; });
    Play(bot, 40 * 60);
    EXPECT_EQ(plate->ItemCount(), 0);
    EXPECT_EQ(washed, 3) << "the sink washed what it was brought";
    EXPECT_EQ(Finished(bot, "washDishes"), 1);
    EXPECT_TRUE(s2->IsFree(seat)) << "a clean seat is offered again";
}

TEST_F(AutoplayKitchen, FetchesPotatoesFromTheYardForTheFryerAndFeedsIt) {
    Frames(120);
    Factory* fryer = Named<Factory>("Fryer");
    ASSERT_NE(fryer, nullptr);
    Autoplay bot(*runtime);
    bot.AddGoal(std::make_unique<CarryGoal>("feedStation", HoarderType::Factory));
    bot.AddGoal(std::make_unique<FetchMaterialGoal>());
    Play(bot, 90 * 60);
    EXPECT_GE(Finished(bot, "fetchMaterial"), 1);
    EXPECT_GE(Finished(bot, "feedStation"), 1);
    EXPECT_GT(fryer->material_hoarder->ItemCount() + fryer->product_hoarder->ItemCount(), 0)
        << "potatoes reached the fryer";
}

// The pie line too, with the machete owned: pumpkins for the oven.
class AutoplayPieKitchen : public AutoplayKitchen {
    void SeedStore(engine::PreferenceStore& store) override {
        for (const char* a : {"A01", "A02", "A04", "A05", "A06", "A09", "A13"})
            for (const char* t : {"Money", "Wood", "Stone"}) store.SetInt(std::string("World_1") + a + t, 0);
        store.SetInt("playerTools_Slice", 1);
    }
};

TEST_F(AutoplayPieKitchen, CutsPumpkinsForTheOvenOnceTheFryerHasItsPotatoes) {
    Frames(120);
    Factory* fryer = Named<Factory>("Fryer");
    Factory* oven = Named<Factory>("Pie Oven");
    ASSERT_TRUE(fryer && oven);
    ItemTransfer* potato = ItemTransfer::DropOf(fryer->material_hoarder->Type());
    for (int i = 0; i < 10; ++i)
        fryer->material_hoarder->AddItem(potato->Create(fryer->material_hoarder->GetPos(), {0.f, 0.f, 1.f}),
                                         false, 1.f);
    Autoplay bot(*runtime);
    bot.AddGoal(std::make_unique<CarryGoal>("feedStation", HoarderType::Factory));
    bot.AddGoal(std::make_unique<FetchMaterialGoal>());
    Play(bot, 90 * 60);
    EXPECT_GE(Finished(bot, "fetchMaterial"), 1);
    EXPECT_GT(oven->material_hoarder->ItemCount() + oven->product_hoarder->ItemCount(), 0)
        << "pumpkins reached the oven";
}

}  // namespace
}  // namespace game::test
