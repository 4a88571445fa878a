// The delivery truck: arriving full, unloading as the stockpile has room,
// leaving and coming back, locks, and a filler with no stockpile.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/content/resources.h"
#include "engine/math/vector_ops.h"
#include "game/items/item_hoarder_actual.h"
#include "game/stations/hoarder_truck_fill.h"
#include "game/stations/stations_dump.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Truck : public ItemsTest {
protected:
    static constexpr float kDrive = 1.f;
    static constexpr float kAway = 5.f;
    static constexpr float kRate = 0.2f;

    // A dock of `dockCap` with a truck carrying `load`.
    HoarderTruckFill* MakeDock(int dockCap, int load, bool fillAtStart, bool withDock = true) {
        engine::GameObject* g = h.Create("Meat Dock");
        g->SetActive(false);
        g->transform().SetPosition({-10.f, 0.f, 2.f});
        if (withDock) {
            dock = MakeHoarder<ItemHoarder_Actual>(meat, dockCap, {-9.f, 0.f, 2.f});
            dock->cellsCount = {4, 4, 4};
            dock->transform().SetParent(&g->transform(), true);
            dock->gameObject()->SetActive(true);
        }
        engine::GameObject* t = h.Create("Truck");
        t->transform().SetPosition({-12.f, 0.f, 2.f});
        auto* player = t->AddComponent<engine::ClipPlayer>();
        player->playOnEnable = false;
        player->clips = {Clip("Truck_Come"), Clip("Truck_Go")};
        back = MakeHoarder<ItemHoarder_Actual>(meat, load, {-12.f, 1.f, 2.f});
        back->cellsCount = {4, 4, 4};
        back->transform().SetParent(&t->transform(), true);
        back->gameObject()->SetActive(true);
        auto* f = g->AddComponent<HoarderTruckFill>();
        f->fillAtStart = fillAtStart;
        f->truckDuration.value = kAway;
        f->dropRate = kRate;
        f->truck = engine::Ref<engine::ClipPlayer>(player);
        f->truckBack = engine::Ref<ItemHoarder>(back);
        g->SetActive(true);
        return f;
    }

    engine::AnimationClip* Clip(const std::string& name) {
        auto* c = MakeAsset<engine::AnimationClip>("anim/" + name);
        c->length = kDrive;
        return c;
    }

    // Takes n items off the dock, as a carrier would.
    void Take(int n) {
        for (int i = 0; i < n; ++i)
            if (ItemTransfer* m = dock->GetItem()) m->DeactivateObject();
    }

    ItemHoarder_Actual* dock = nullptr;
    ItemHoarder_Actual* back = nullptr;
};

TEST_F(Truck, FillAtStartFillsTheDockBeforeTheTruckComes) {
    HoarderTruckFill* f = MakeDock(6, 4, true);
    f->JustUnlocked();
    EXPECT_EQ(dock->ItemCount(), 6);
    EXPECT_EQ(back->ItemCount(), 4) << "a full load";
    EXPECT_EQ(f->StateName(), "coming");
    EXPECT_TRUE(f->truck->IsPlaying("Truck_Come"));
}

TEST_F(Truck, AParkedTruckUnloadsAsTheDockFreesRoom) {
    HoarderTruckFill* f = MakeDock(6, 4, true);
    f->JustUnlocked();
    h.StepSeconds(kDrive + 0.05f);
    EXPECT_EQ(f->StateName(), "parked");
    h.StepSeconds(1.f);
    EXPECT_EQ(back->ItemCount(), 4) << "the dock is full: the truck waits";

    Take(1);
    h.StepSeconds(0.5f);
    EXPECT_EQ(dock->ItemCount(), 5) << "unloading waits for the burst of takes to end";
    h.StepSeconds(0.15f);
    EXPECT_EQ(dock->ItemCount(), 6);
    EXPECT_EQ(back->ItemCount(), 3);
    EXPECT_EQ(f->Delivered(), 1);
    h.StepSeconds(kRate + 0.05f);  // the unloading finds the dock full again and rests

    Take(3);
    h.StepSeconds(0.65f);
    EXPECT_EQ(back->ItemCount(), 2) << "one at once, then one per drop step";
    h.StepSeconds(kRate * 2 + 0.05f);
    EXPECT_EQ(back->ItemCount(), 0);
    EXPECT_EQ(dock->ItemCount(), 6);
    EXPECT_EQ(f->Delivered(), 4);
    EXPECT_EQ(f->StateName(), "parked");
    h.StepSeconds(1.f);
    EXPECT_EQ(f->StateName(), "leaving");

    Take(2);
    h.StepSeconds(2.f);
    EXPECT_EQ(dock->ItemCount(), 4) << "takes while the truck is away bring nothing";
    EXPECT_EQ(f->StateName(), "away");
    h.StepSeconds(kAway - 2.f + 0.1f);
    EXPECT_EQ(f->StateName(), "coming");
    EXPECT_EQ(back->ItemCount(), 4) << "back with a new load";
    h.StepSeconds(kDrive + 0.65f + kRate + 0.05f);
    EXPECT_EQ(dock->ItemCount(), 6);
    EXPECT_EQ(f->Delivered(), 6);
    nlohmann::json j;
    DumpTrucks(h.Rt(), j);
    EXPECT_EQ(j["trucks"],
              nlohmann::json::parse(R"([{"name": "Meat Dock", "state": "parked", "delivered": 6}])"));
}

TEST_F(Truck, WithoutFillAtStartTheFirstLoadFillsTheDock) {
    HoarderTruckFill* f = MakeDock(3, 4, false);
    f->Unlock(true);
    EXPECT_EQ(dock->ItemCount(), 0);
    h.StepSeconds(kDrive + 0.65f + kRate * 2 + 0.1f);
    EXPECT_EQ(dock->ItemCount(), 3);
    EXPECT_EQ(back->ItemCount(), 1);
}

TEST_F(Truck, AFillerWithNoDockSwitchesOffAndIgnoresUnlocks) {
    HoarderTruckFill* f = MakeDock(0, 4, true, false);
    EXPECT_FALSE(f->IsEnabled());
    f->JustUnlocked();
    f->Unlock(true);
    f->Lock(false);
    h.StepSeconds(3.f);
    EXPECT_EQ(back->ItemCount(), 0) << "no load for nowhere";
    EXPECT_FALSE(f->truck->IsPlaying());
    EXPECT_EQ(f->StateName(), "idle");
}

TEST_F(Truck, ALockedTruckStaysAwayOnceAndComesBackWhenUnlocked) {
    HoarderTruckFill* f = MakeDock(6, 4, false);
    f->JustUnlocked();
    h.StepSeconds(0.5f);
    const Vector3 home = f->truck->transform().Position();
    f->Lock(true);
    f->Lock(true);
    const Vector3 away = f->truck->transform().Position();
    EXPECT_NEAR(engine::math::Distance(home, away), HoarderTruckFill::kLockedDistance, 1e-3f)
        << "a second lock does not push it further";
    EXPECT_FALSE(f->truck->IsPlaying()) << "its drive no longer moves it";
    h.StepSeconds(5.f);
    EXPECT_EQ(dock->ItemCount(), 0);
    EXPECT_EQ(f->StateName(), "locked");

    f->Lock(false);
    EXPECT_NEAR(engine::math::Distance(f->truck->transform().Position(), home), 0.f, 1e-3f);
    h.StepSeconds(0.65f);
    EXPECT_EQ(f->StateName(), "coming");
    h.StepSeconds(kDrive + 0.65f + kRate * 4);
    EXPECT_EQ(dock->ItemCount(), 4);
}

}  // namespace
}  // namespace game::test
