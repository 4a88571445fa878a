// World_1's staff on the real content: the cashier from the first frame,
// the hired workers keeping the place running with nobody at the controls,
// and the state dump's view of them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/carry_goal.h"
#include "game/autoplay/clear_plates_goal.h"
#include "game/autoplay/serve_desk_goal.h"
#include "game/autoplay/wash_dishes_goal.h"
#include "engine/content/resources.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/customers/reception.h"
#include "game/audio/audio_events.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "game/items/container.h"
#include "game/player/character_motor.h"
#include "game/items/item_hoarder.h"
#include "game/register.h"
#include "game/workers/ai_task_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Staff : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        for (const char* area : seeded) store.SetInt(std::string("World_1") + area + "Money", 0);
    }
    std::map<std::string, AITaskManager*> Workers() {
        std::map<std::string, AITaskManager*> out;
        for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
            if (w->AIActivated()) out[w->gameObject()->Name()] = w;
        return out;
    }
    ItemHoarder* Stockpile(const std::string& name) {
        for (ItemHoarder* h : runtime->FindObjectsOfType<ItemHoarder>(true))
            if (h->Name() == name) return h;
        return nullptr;
    }
    std::set<const char*> seeded;
};

TEST_F(World1Staff, TheCashierStaffsTheRegisterFromTheFirstFrame) {
    Frames(120);  // the boot scene hands over to the world
    auto workers = Workers();
    ASSERT_EQ(workers.size(), 1u);
    ASSERT_TRUE(workers.count("Cashier"));
    Frames(60);
    bool staffed = false;
    for (Reception* r : runtime->FindObjectsOfType<Reception>())
        if (r->Name() == "Register") staffed = r->Receptionist() != nullptr && r->CanRecept();
    EXPECT_TRUE(staffed);
    nlohmann::json dump;
    DumpState(*runtime, dump);
    ASSERT_EQ(dump["workers"].size(), 1u);
    const auto& c = dump["workers"][0];
    EXPECT_EQ(c["kind"], "Cashier");
    EXPECT_EQ(c["task"], "AITask_Reception");
    EXPECT_NEAR(c["position"][0].get<float>(), 5.f, 0.1f);
    EXPECT_EQ(c["carried"], nlohmann::json::object());
    EXPECT_EQ(c["idle"].get<float>(), 0.f);
}

TEST_F(World1Staff, TheCashiersTillRingsForEachBillAsItsCashFlies) {
    StartPlay(120);
    Reception* reg = nullptr;
    for (Reception* r : runtime->FindObjectsOfType<Reception>())
        if (r->Name() == "Register") reg = r;
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(reg->Receptionist(), nullptr);
    auto* till = engine::Resources::Load<HyperAudioEvent_Simple>("audio/CashRegister");
    ASSERT_TRUE(till && till->clip);
    // Rings started during `frames` frames: voices of the till's clip, which
    // nothing else plays.
    auto rings = [&](int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            for (const auto& v : engine::AudioSystem::Get().Voices())
                n += std::abs(v.length - till->clip->Length()) < 1e-3f && v.elapsed < kFrameTime * 0.5f;
        }
        return n;
    };
    EXPECT_EQ(rings(60), 0) << "no bill, no ring";
    for (int bill = 0; bill < 2; ++bill) {
        SCOPED_TRACE(bill);
        int done = 0;
        // Five pieces: one ring for the bill, not one a piece.
        reg->ThrowCoin(25, [&done] { ++done; });
        EXPECT_EQ(rings(90), 1);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(World1Staff, TheBotLeavesAStaffedDeskToItsWorkerAndServesOnlyTheOneNobodyWorks) {
    Frames(120);
    Reception* register_ = nullptr;
    Reception* host = nullptr;
    for (Reception* r : runtime->FindObjectsOfType<Reception>()) (r->Name() == "Register" ? register_ : host) = r;
    ASSERT_TRUE(register_ && host);
    AutoplayView view(*runtime);
    ServeDeskGoal goal;
    register_->GetNumber();
    ASSERT_TRUE(ServeDeskGoal::Waiting(*register_));
    EXPECT_FALSE(goal.Condition(view)) << "the cashier works the register";
    // The player starts inside the host's zone: walk it off first.
    runtime->FindObjectOfType<CharacterMotor>()->transform().SetPosition({4.f, 0.f, 6.f});
    for (int i = 0; i < 60 * 60 && !ServeDeskGoal::Waiting(*host); ++i) Frames(1);
    Frames(5);
    ASSERT_TRUE(ServeDeskGoal::Waiting(*host)) << "the first customers come to check-in";
    EXPECT_TRUE(goal.Condition(view)) << "nobody works check-in before the host is hired";
}

class World1Hired : public World1Staff {
protected:
    World1Hired() { seeded = {"A03", "A07", "A10", "A12"}; }
};

TEST_F(World1Hired, HiredWorkersKeepThePlaceRunningWithNobodyAtTheControls) {
    Frames(120);  // the boot scene hands over to the world
    auto workers = Workers();
    for (const char* kind : {"Cashier", "Host", "Waiter", "Runner", "Busser"}) EXPECT_TRUE(workers.count(kind)) << kind;
    ItemHoarder* grillIn = Stockpile("Grill Input");
    ItemHoarder* food = Stockpile("Counter S1 Food");
    ASSERT_TRUE(grillIn && food);
    int fedGrill = 0, fedCounter = 0, carried = 0;
    int lastGrill = grillIn->ItemCount(), lastFood = food->ItemCount();
    std::map<std::string, float> lastIdle;
    for (int second = 0; second < 240; ++second) {
        Frames(60);
        fedGrill += std::max(0, grillIn->ItemCount() - lastGrill);
        fedCounter += std::max(0, food->ItemCount() - lastFood);
        lastGrill = grillIn->ItemCount();
        lastFood = food->ItemCount();
        if (Container* c = workers["Busser"]->container()) carried = std::max(carried, c->ItemCount());
    }
    EXPECT_GT(fedGrill, 8) << "the runner brings meat from the dock";
    EXPECT_GT(fedCounter, 8) << "the waiter brings burgers to the counter";
    EXPECT_GT(carried, 0) << "the busser picks up trash";
    EXPECT_GE(Reception::ServedTotal.get(), 5) << "admitted by the host, paid at the cashier";
    EXPECT_GT(Reception::PaidTotal.get(), 0);
    for (auto& [kind, w] : workers) EXPECT_LT(w->IdleSeconds(), 1.f) << kind;
}

TEST_F(World1Hired, TheBotLeavesToTheStaffWhatTheyCarryAndClear) {
    Frames(120);
    AutoplayView view(*runtime);
    ASSERT_TRUE(view.Refresh());
    ItemHoarder* food = Stockpile("Counter S1 Food");
    ItemHoarder* grillIn = Stockpile("Grill Input");
    // Room everywhere: what the staff serves is theirs.
    for (int i = 0; i < 60 && (food->ItemCount() > 0 || grillIn->ItemCount() > 0); ++i) {
        while (food->ItemCount() > 0) food->UseItem();
        while (grillIn->ItemCount() > 0) grillIn->UseItem();
        Frames(1);
    }
    CarryGoal feed("feedStation", HoarderType::Factory), carry("carryProduct", HoarderType::Shelf);
    EXPECT_FALSE(feed.Condition(view)) << "the runner feeds the grill";
    EXPECT_FALSE(carry.Condition(view)) << "the waiter carries to the counter";
    ClearPlatesGoal clear;
    EXPECT_FALSE(clear.Condition(view)) << "the busser clears the plates";
}

TEST_F(World1Hired, TheBotLeavesTheHostStandToTheHost) {
    Frames(120);
    Reception* host = nullptr;
    for (Reception* r : runtime->FindObjectsOfType<Reception>())
        if (r->Name() != "Register") host = r;
    ASSERT_NE(host, nullptr);
    runtime->FindObjectOfType<CharacterMotor>()->transform().SetPosition({4.f, 0.f, 6.f});
    AutoplayView view(*runtime);
    ASSERT_TRUE(view.Refresh());
    ServeDeskGoal goal;
    int waited = 0;
    for (int i = 0; i < 120 * 60; ++i) {
        Frames(1);
        if (!ServeDeskGoal::Waiting(*host)) continue;
        ++waited;
        ASSERT_FALSE(goal.Condition(view)) << "the host admits them";
    }
    EXPECT_GT(waited, 0) << "customers stood in line at some point";
}

// The kitchen with the fries line and its sink as well, so that plates hold
// both trash and dirty dishes.
class World1HiredKitchen : public World1Staff {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Staff::SeedStore(store);
        for (const char* a : {"A02", "A04", "A05"})
            for (const char* t : {"Money", "Wood"}) store.SetInt(std::string("World_1") + a + t, 0);
    }
    World1HiredKitchen() { seeded = {"A03", "A07", "A10", "A12"}; }
    Table* NamedTable(const std::string& name) {
        for (Table* t : runtime->FindObjectsOfType<Table>())
            if (t->gameObject()->Name() == name) return t;
        return nullptr;
    }
    // A customer ate and went, leaving the seat's plate full.
    ItemHoarder* LeaveDirty(const std::string& table) {
        Table* t = NamedTable(table);
        if (!t) return nullptr;
        SitPoint* seat = t->Seats()[0];
        ItemHoarder* plate = seat->dishHoarder.get();
        for (int i = 0; i < 3; ++i) seat->SpawnTrash(seat->PlatePos());
        AITaskData::AddWasteSpawner(plate);
        return plate;
    }
};

TEST_F(World1HiredKitchen, WithABusserTheBotGoesToNoPlateWhateverItHolds) {
    Frames(120);
    auto workers = Workers();
    ASSERT_TRUE(workers.count("Busser"));
    engine::GameObject* busser = workers["Busser"]->gameObject();
    ItemHoarder* trash = LeaveDirty("Counter S1 Table");
    ItemHoarder* dishes = LeaveDirty("Counter S2 Table");
    ASSERT_TRUE(trash && dishes);
    ASSERT_EQ(trash->ItemCount(), 3);
    ASSERT_EQ(dishes->ItemCount(), 3);

    AutoplayView view(*runtime);
    ASSERT_TRUE(view.Refresh());
    Container* hands = view.Carrier();
    auto* pumpkin = engine::Resources::Load<ItemType>("items/Pumpkin");
    ASSERT_TRUE(hands && pumpkin);
    ASSERT_EQ(hands->ItemCount(), 0);
    auto hold = [&](int n) {
        while (hands->getItemCount(pumpkin) > 0)
            if (ItemTransfer* it = hands->GetItem(pumpkin)) it->DeactivateObject();
        const engine::Vector3 at = hands->transform().Position();
        for (int i = 0; i < n && hands->HasStoreSpace(); ++i)
            ASSERT_TRUE(hands->PickItem(ItemTransfer::DropOf(pumpkin)->Create(at, {0.f, 0.f, 1.f}), pumpkin));
    };
    struct Case {
        bool hired;
        int pumpkins;  // nothing in this world takes them
        bool clears, washes;
    } cases[] = {
        {true, 0, false, false},
        {true, 1, false, false},    // a load in hand is no reason to take over
        {true, 99, true, false},    // full hands of what nothing takes still go to the can
        {false, 0, true, true},
        {false, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.hired ? "busser hired" : "no busser") << ", holding " << c.pumpkins);
        busser->SetActive(c.hired);
        hold(c.pumpkins);
        ClearPlatesGoal clear;
        WashDishesGoal wash;
        EXPECT_EQ(clear.Condition(view), c.clears);
        EXPECT_EQ(wash.Condition(view), c.washes);
    }
}

}  // namespace
}  // namespace game::test
