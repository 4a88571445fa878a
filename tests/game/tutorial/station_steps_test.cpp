// The steps about stockpiles, cooking, cash and trash count what the player
// does and start only when their goal makes sense.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/economy/cash_stack.h"
#include "game/items/item_hoarder_actual.h"
#include "game/stations/factory.h"
#include "game/stations/trash_can.h"
#include "game/tutorial/cook_tutorial.h"
#include "game/tutorial/dispence_trash_tutorial.h"
#include "game/tutorial/hoarder_tutorial.h"
#include "game/tutorial/multi_hoarder_tutorial.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace game::test {
namespace {

// What a step raised, in order.
struct Heard {
    std::vector<std::string> events;
    void Listen(ITutorialTarget& s) {
        s.TutorialStartEvent().Subscribe([this] { events.push_back("start"); });
        s.TutorialProgressEvent().Subscribe([this] { events.push_back("progress"); });
        s.TutorialCompleteEvent().Subscribe([this] { events.push_back("complete"); });
    }
};

class StationSteps : public TutorialTest {
protected:
    ItemHoarder_Actual* Pile(ItemType* type, int count, engine::Vector3 pos = {0.f, 0.f, 0.f}) {
        auto* hoarder = MakeHoarder<ItemHoarder_Actual>(type, 10, pos);
        hoarder->cellsCount = {4, 4, 4};
        hoarder->gameObject()->AddComponent<engine::BoxCollider>();
        Activate(hoarder);
        for (int i = 0; i < count; ++i) hoarder->AddItem(Model(type, pos), false, 1.f);
        return hoarder;
    }
    template <class T>
    T* MakeStep() {
        return h.Create("Step")->AddComponent<T>();
    }
    static bool ColliderOn(ItemHoarder* hoarder) {
        return hoarder->GetComponent<engine::Collider>()->IsEnabled();
    }
};

TEST_F(StationSteps, AStockpileStepCountsTakenItemsAndReportsProgressUntilTheLast) {
    ItemHoarder_Actual* dock = Pile(meat, 6);
    auto* step = MakeStep<Hoarder_Tutorial>();
    step->target = engine::Ref<ItemHoarder>(dock);
    step->pick = true;
    step->requiredCount = 3;
    Heard heard;
    heard.Listen(*step);

    step->TutorialPrepare();
    EXPECT_FALSE(ColliderOn(dock)) << "shut until its step";
    step->OnTutorialTargeted();
    EXPECT_TRUE(ColliderOn(dock));
    for (int i = 0; i < 4; ++i) dock->UseItem();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"start", "progress", "progress", "complete"}));
    EXPECT_EQ(step->GetProgress(), std::make_pair(3, 3));
    EXPECT_EQ(step->EventName(), "Pick_Meat");
}

// Resumed after a restart, the player may still hold what a take step asked
// for: it counts (with full hands the rest could never be taken), up to the
// count; holding enough ends the step as it starts. Drops count only drops.
TEST_F(StationSteps, ATakeStepCountsWhatThePlayerAlreadyHoldsOfItsItem) {
    Manager({Step("Other")});
    h.Step();
    struct Case {
        bool pick;
        int held;
        std::vector<std::string> heard;
        int progress;
    };
    float x = 0.f;
    for (const Case& c : {Case{true, 2, {"start"}, 2}, Case{true, 5, {"start", "complete"}, 5},
                          Case{false, 3, {"start"}, 0}}) {
        SCOPED_TRACE(std::to_string(c.pick) + " " + std::to_string(c.held));
        x += 10.f;
        Carrier hands = MakeCarrier("Hands" + std::to_string(static_cast<int>(x)), 5, {x, 0.f, -5.f});
        player->SetTransform(&hands.container->transform());
        Give(hands, burger, c.held);
        ItemHoarder_Actual* pile = Pile(burger, 6, {x, 0.f, 4.f});
        auto* step = MakeStep<Hoarder_Tutorial>();
        step->target = engine::Ref<ItemHoarder>(pile);
        step->pick = c.pick;
        step->requiredCount = 5;
        Heard heard;
        heard.Listen(*step);
        step->OnTutorialTargeted();
        EXPECT_EQ(heard.events, c.heard);
        EXPECT_EQ(step->GetProgress(), std::make_pair(c.progress, 5));
        if (c.pick && c.progress < 5) {
            for (int i = 0; i < 3; ++i) pile->UseItem();
            EXPECT_EQ(heard.events.back(), "complete") << "three more make five";
        }
    }
}

// Put on a station's copy with no stockpile of its own, the step takes the
// station's input to drop into, or its output to take from.
TEST_F(StationSteps, OnAStationWithoutATargetTheStepTakesItsInputOrOutput) {
    ItemHoarder_Actual* input = Pile(meat, 0);
    ItemHoarder_Actual* output = Pile(burger, 0, {2.f, 0.f, 0.f});
    engine::GameObject* g = h.Create("Fryer");
    g->SetActive(false);
    auto* factory = g->AddComponent<Factory>();
    factory->material_hoarder = engine::Ref<ItemHoarder>(input);
    factory->product_hoarder = engine::Ref<ItemHoarder>(output);
    auto* drop = g->AddComponent<Hoarder_Tutorial>();
    auto* take = g->AddComponent<Hoarder_Tutorial>();
    take->pick = true;
    auto* own = g->AddComponent<Hoarder_Tutorial>();
    own->target = engine::Ref<ItemHoarder>(output);
    g->SetActive(true);
    EXPECT_EQ(drop->target.get(), input);
    EXPECT_EQ(take->target.get(), output);
    EXPECT_EQ(own->target.get(), output) << "a target of its own stays";
    EXPECT_EQ(drop->EventName(), "Drop_Meat");
}

TEST_F(StationSteps, AStockpileStepThatWaitsForFillStartsOnceEnoughIsThereAndCountsDrops) {
    ItemHoarder_Actual* full = Pile(burger, 5);
    auto* ready = MakeStep<Hoarder_Tutorial>();
    ready->target = engine::Ref<ItemHoarder>(full);
    ready->pick = true;
    ready->waitForFill = true;
    ready->requiredCount = 5;
    Heard readyHeard;
    readyHeard.Listen(*ready);
    ready->OnTutorialTargeted();
    EXPECT_EQ(readyHeard.events, std::vector<std::string>{"start"}) << "already full: starts inside the targeting";

    ItemHoarder_Actual* grill = Pile(burger, 1, {3.f, 0.f, 0.f});
    auto* waiting = MakeStep<Hoarder_Tutorial>();
    waiting->target = engine::Ref<ItemHoarder>(grill);
    waiting->waitForFill = true;
    waiting->requiredCount = 2;
    Heard heard;
    heard.Listen(*waiting);
    waiting->OnTutorialTargeted();
    EXPECT_TRUE(heard.events.empty());
    grill->AddItem(Model(burger), false, 1.f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"start"});
    EXPECT_EQ(waiting->EventName(), "Drop_Burger");
    // Drops count when sent flying in, not when they land.
    grill->AddItem(Model(burger), true, 1.f);
    grill->AddItem(Model(burger), true, 1.f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"start", "progress", "complete"}));
}

TEST_F(StationSteps, SeveralStockpilesCountTogetherAndTheFirstDecidesTheStart) {
    std::vector<ItemHoarder_Actual*> piles = {Pile(trash, 0, {0.f, 0.f, 0.f}), Pile(trash, 0, {3.f, 0.f, 0.f}),
                                              Pile(trash, 0, {6.f, 0.f, 3.f})};
    auto* step = MakeStep<MultiHoarder_Tutorial>();
    for (auto* p : piles) step->targets.emplace_back(p);
    step->pick = true;
    step->waitForFill = true;
    step->requiredCount = 10;
    Heard heard;
    heard.Listen(*step);
    step->TutorialPrepare();
    for (auto* p : piles) EXPECT_FALSE(ColliderOn(p));
    step->OnTutorialTargeted();
    EXPECT_NEAR(glm::distance(step->BasePoint(), engine::Vector3(3.f, 0.f, 1.f)), 0.f, 1e-4f);
    for (int i = 0; i < 3; ++i) piles[1]->AddItem(Model(trash), false, 1.f);
    for (int i = 0; i < 2; ++i) piles[0]->AddItem(Model(trash), false, 1.f);
    EXPECT_TRUE(heard.events.empty()) << "only the first stockpile is watched";
    piles[0]->AddItem(Model(trash), false, 1.f);
    EXPECT_EQ(heard.events, std::vector<std::string>{"start"}) << "10 / 3 = 3 in the first";
    for (auto* p : piles) EXPECT_TRUE(ColliderOn(p));
    heard.events.clear();

    step->requiredCount = 3;
    piles[1]->UseItem();
    piles[0]->UseItem();
    piles[1]->UseItem();
    piles[0]->UseItem();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"progress", "progress", "progress", "complete"}));
}

TEST_F(StationSteps, CookingCountsWaitingProductsAndRunsFastUntilTheMaterialIsIn) {
    Factory* grill = MakeFactory(1, 1.f);
    grill->Unlock(true);
    for (int i = 0; i < 2; ++i) product->AddItem(Model(burger), false, 1.f);
    auto* step = MakeStep<CookTutorial>();
    step->targetFactory = engine::Ref<Factory>(grill);
    step->requiredCount = 3;
    Heard heard;
    heard.Listen(*step);
    step->OnTutorialTargeted();
    EXPECT_EQ(step->GetProgress(), std::make_pair(2, 3));
    EXPECT_FLOAT_EQ(grill->speedMultiplier, 2.f);
    EXPECT_EQ(step->EventName(), "CookBurger");
    EXPECT_NEAR(glm::distance(step->BasePoint(), material->transform().Position()), 0.f, 1e-4f);
    Feed(1);
    h.StepSeconds(2.f);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"start", "complete"})) << "the first new product is the third";

    // Enough waiting already: nothing would be made into a full output.
    auto* again = MakeStep<CookTutorial>();
    again->targetFactory = engine::Ref<Factory>(grill);
    again->requiredCount = 3;
    Heard second;
    second.Listen(*again);
    again->OnTutorialTargeted();
    EXPECT_EQ(second.events, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(StationSteps, TheSpeedReturnsToNormalOnceTheAskedMaterialIsDropped) {
    Factory* grill = MakeFactory(1, 1.f);
    auto* step = MakeStep<CookTutorial>();
    step->targetFactory = engine::Ref<Factory>(grill);
    step->requiredCount = 2;
    step->OnTutorialTargeted();
    Feed(1);
    EXPECT_FLOAT_EQ(grill->speedMultiplier, 2.f);
    Feed(1);
    EXPECT_FLOAT_EQ(grill->speedMultiplier, 1.f);
}

TEST_F(StationSteps, TrashDropsCountEachWithProgress) {
    engine::GameObject* g = h.Create("Can");
    g->transform().SetPosition({4.f, 0.f, 0.f});
    auto* can = g->AddComponent<TrashCan>();
    can->workerStandPos = {0.f, 0.f, -1.f};
    auto* step = MakeStep<DispenceTrash_Tutorial>();
    step->target = engine::Ref<TrashCan>(can);
    step->Count = 2;
    Heard heard;
    heard.Listen(*step);
    step->OnTutorialTargeted();
    can->TrashDispenceEvent.Invoke();
    can->TrashDispenceEvent.Invoke();
    can->TrashDispenceEvent.Invoke();
    EXPECT_EQ(heard.events, (std::vector<std::string>{"start", "progress", "progress", "complete"}));
    EXPECT_NEAR(glm::distance(step->BasePoint(), engine::Vector3(4.f, 0.f, -1.f)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace game::test
