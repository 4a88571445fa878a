// The first world's later purchases on the real content: the billboards
// raise the customer level and keep it across a restart, the jukebox makes
// money and brings its musician, and the bus terminal ends the world by
// handing over to the next level, saved before the world goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/vector_ops.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/core/game_resources.h"
#include "game/core/lifecycle.h"
#include "game/core/scriptable_values.h"
#include "game/customers/customer_data.h"
#include "game/economy/auto_cash_generator.h"
#include "game/economy/cash_stack.h"
#include "game/items/interact_zone_timed.h"
#include "game/progression/level_progress_circle.h"
#include "game/progression/unlockable_area.h"
#include "game/progression/world_complete.h"
#include "game/ui/panels.h"
#include "game/workers/ai_task.h"
#include "game/workers/ai_task_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Growth : public World1Test {
protected:
    std::vector<std::string> bought;
    void SeedStore(engine::PreferenceStore& store) override {
        for (const std::string& a : bought)
            for (const char* type : {"Money", "Wood", "Stone", "Gem"}) store.SetInt("World_1" + a + type, 0);
    }
    void Start(std::vector<std::string> areas) {
        bought = std::move(areas);
        world.reset();
        world = std::make_unique<carryall_support::World1Start>(
            dir.Path(), [this](engine::PreferenceStore& store) { SeedStore(store); });
        runtime = world->runtime.get();
        Frames(120);  // the boot scene hands over to the world
    }
    // Starts the world again on the same store, as after a quit.
    void Restart() { Start({}); }
    UnlockableArea* Area(const std::string& name) {
        for (UnlockableArea* a : runtime->FindObjectsOfType<UnlockableArea>())
            if (a->gameObject()->Name() == name) return a;
        return nullptr;
    }
    // As when its last lot lands: the area's completion.
    void Buy(const std::string& name) {
        UnlockableArea* a = Area(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_EQ(a->state, UnlockAreaState::InProgress) << name << " is open";
        a->OnFinish();
        Frames(30);
    }
    engine::GameObject* Object(const std::string& name) {
        for (auto& g : runtime->ActiveScene()->Objects())
            if (g->Name() == name) return g.get();
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    static ScriptableInt* Level() {
        return engine::Resources::Load<ScriptableInt>("customers/CustomerLevel");
    }
};

const std::vector<std::string> kThroughTheFryer = {"A01", "A02", "A04", "A05"};

TEST_F(World1Growth, EachBillboardRaisesTheCustomerLevelWhichOutlivesARestart) {
    Start(kThroughTheFryer);
    auto* data = engine::Resources::Load<CustomerData>("customers/Data");
    ASSERT_EQ(Level()->Value(), 0);
    EXPECT_EQ(data->maxCustomerCount(), 3);
    EXPECT_FALSE(Object("Board")->ActiveSelf()) << "no billboard before it is bought";
    Buy("Area 8 Billboard I");
    EXPECT_EQ(Level()->Value(), 1);
    EXPECT_EQ(data->maxCustomerCount(), 5);
    EXPECT_EQ(data->CustomerRequiredFood(), 6);
    EXPECT_TRUE(Object("Board")->ActiveInHierarchy());
    EXPECT_EQ(Area("Area 16 Billboard II")->state, UnlockAreaState::Locked) << "waits for the pie oven too";

    LevelLoad::OnSaveData().Invoke();
    Restart();
    EXPECT_EQ(Level()->Value(), 1) << "the level is kept with the areas";
    EXPECT_EQ(Area("Area 8 Billboard I")->state, UnlockAreaState::Finished);
    EXPECT_TRUE(Object("Board")->ActiveInHierarchy());
    EXPECT_FALSE(Object("Lamp II")->ActiveInHierarchy());
}

TEST_F(World1Growth, TheJukeboxPutsFiveEveryThreeSecondsOnAStackOfAHundredAndTwenty) {
    Start({"A01", "A02", "A04", "A05", "A06", "A11"});
    AutoCashGenerator* jukebox = nullptr;
    for (AutoCashGenerator* g : runtime->FindObjectsOfType<AutoCashGenerator>(true))
        if (g->gameObject()->Name() == "Jukebox") jukebox = g;
    ASSERT_NE(jukebox, nullptr);
    EXPECT_FALSE(jukebox->IsActive());
    EXPECT_FALSE(jukebox->gameObject()->ActiveSelf());
    Buy("Area 15 Jukebox");
    EXPECT_TRUE(jukebox->IsActive());
    EXPECT_EQ(jukebox->MaxCashAmount(), 120);
    CashStack* stack = jukebox->stack.get();
    ASSERT_NE(stack, nullptr);
    const int before = stack->AccumulatedAmount();
    Frames(static_cast<int>(6.2f * 60));
    EXPECT_EQ(stack->AccumulatedAmount() - before, 10) << "two pieces of five";
}

TEST_F(World1Growth, TheJukeboxBringsAMusicianWhoStaysByItAndComesBackAfterARestart) {
    const std::vector<std::string> toTheJukebox = {"A01", "A02", "A04", "A05", "A06", "A11"};
    Start(toTheJukebox);
    auto musician = [this]() -> AITaskManager* {
        for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
            if (w->gameObject()->Name() == "Musician") return w;
        return nullptr;
    };
    EXPECT_EQ(musician(), nullptr);
    Buy("Area 15 Jukebox");
    const engine::Vector3 stand{5.7f, 0.f, 11.5f};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AITaskManager* m = musician();
        ASSERT_NE(m, nullptr);
        // A good while later it still stands there, at its one task.
        Frames(60 * 20);
        ASSERT_NE(m->CurrentTask(), nullptr);
        EXPECT_EQ(m->CurrentTask()->ClassInfo().name, "AITask_Wait");
        const engine::Vector3 at = m->transform().Position();
        EXPECT_LT(engine::math::Distance(at, stand), 0.3f) << at.x << ", " << at.z;
        EXPECT_FLOAT_EQ(m->IdleSeconds(), 0.f) << "waiting is its work";
        Restart();
    }
}

TEST_F(World1Growth, TheBusTerminalEndsTheWorldAndTheNextLevelStartsWithItSaved) {
    // Everything the terminal waits for: the jukebox, the second waiter, the last billboard, the second feeder.
    Start({"A01", "A02", "A03", "A04", "A05", "A06", "A07", "A08", "A09", "A10", "A11", "A12", "A13", "A14",
           "A15", "A16", "A17", "A18", "A19", "A20", "A21"});
    const int level = LevelNumber::Value();
    // The HUD, and the ring on it, come with the tap on the start panel.
    auto ringShows = [this](int n) {
        auto& in = engine::Input::Current();
        in.InjectPointer(engine::PointerAction::Down, 270, 480);
        Frames(2);
        in.InjectPointer(engine::PointerAction::Up, 270, 480);
        Frames(30);
        LevelProgress_Circle* ring = LevelProgress_Circle::instance;
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->num1_text->text, std::to_string(n));
        EXPECT_EQ(ring->num2_text->text, std::to_string(n + 1));
    };
    ringShows(level);
    Buy("Area 22 Bus Terminal");
    EXPECT_TRUE(Object("Bus Terminal")->ActiveInHierarchy());
    // Standing in the gate's zone for its two seconds shows the card.
    InteractZone_timed* gate = nullptr;
    for (InteractZone_timed* z : runtime->FindObjectsOfType<InteractZone_timed>())
        if (z->gameObject()->Name() == "Gate Zone") gate = z;
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->OpenDuration, 2.f);
    gate->OnTimerFinish.Invoke();
    UpgradePanel* card = UpgradePanel::Instance;
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->IsActive());
    engine::Button* next = nullptr;
    for (engine::Button* b : card->gameObject()->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->Name() == "Next") next = b;
    ASSERT_NE(next, nullptr);
    next->Click();
    next->Click();  // a second tap while the world goes changes nothing
    Frames(180);
    EXPECT_EQ(LevelNumber::Value(), level + 1);
    EXPECT_EQ(engine::Prefs::GetInt("LN"), level + 1);
    ASSERT_NE(runtime->ActiveScene(), nullptr);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "World_1") << "the only world, again";
    EXPECT_EQ(engine::Prefs::GetInt("World_1A22Money", -1), 0)
        << "the last purchase was saved before the load";
    EXPECT_EQ(Area("Area 22 Bus Terminal")->state, UnlockAreaState::Finished);
    ringShows(level + 1);
}

}  // namespace
}  // namespace game::test
