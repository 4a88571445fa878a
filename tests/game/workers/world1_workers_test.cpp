// World_1's staff on the real content: the cashier from the first frame,
// the hired workers keeping the place running with nobody at the controls,
// and the state dump's view of them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/carry_goal.h"
#include "game/autoplay/clear_plates_goal.h"
#include "game/autoplay/serve_desk_goal.h"
#include "game/customers/reception.h"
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

}  // namespace
}  // namespace game::test
