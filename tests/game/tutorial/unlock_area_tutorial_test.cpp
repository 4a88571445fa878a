// The step that opens an area for buying: the guide shows while the player
// can pay, the camera looks at it, and each area bought this way is one
// more level of progression.
#include <gtest/gtest.h>

#include "engine/platform/analytics.h"
#include "engine/prefs/prefs.h"
#include "game/core/interfaces.h"
#include "game/core/lifecycle.h"
#include "game/economy/resource_collector.h"
#include "game/progression/unlockable_area.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/unlock_area_tutorial.h"
#include "tests/game/economy/economy_fixture.h"

namespace game::test {
namespace {

class Nothing : public engine::Component, public IUnlockable {
public:
    void Unlock(bool) override {}
    void JustUnlocked() override {}
};

class AreaStep : public EconomyTest {
protected:
    AreaStep() {
        engine::GameObject* g = h.Create("Tutorial");
        g->SetActive(false);
        guide = h.Create("Pointers", &g->transform());
        auto* m = g->AddComponent<TutorialManager>();
        m->TutorialPointers_go = engine::Ref<engine::GameObject>(guide);
        g->SetActive(true);
    }

    UnlockableArea* MakeArea(const std::string& name, int price, float x) {
        engine::GameObject* g = h.Create(name);
        g->SetActive(false);
        g->transform().SetPosition({x, 0.f, 0.f});
        g->AddComponent<SaveKey_Manual>()->CustomKey = name + "_";
        auto* target = h.Create(name + " Target")->AddComponent<Nothing>();
        ResourceCollector* zone = MakeZone(name + " Zone", {x, 0.f, 0.f});
        auto* area = g->AddComponent<UnlockableArea>();
        area->targetBehaviour = engine::Ref<engine::Component>(target);
        area->content = engine::Ref<engine::GameObject>(zone->gameObject());
        area->resource = {UnlockResource(money, price)};
        g->SetActive(true);
        return area;
    }
    UnlockAreaTutorial* StepFor(UnlockableArea* area, const std::string& eventName) {
        auto* s = h.Create("Step " + eventName)->AddComponent<UnlockAreaTutorial>();
        s->targetArea = engine::Ref<UnlockableArea>(area);
        s->eventName = eventName;
        return s;
    }
    void PayInFull(UnlockableArea* area) {
        ResourceCollector* zone = area->CollectArea();
        if (!player.container) player = MakePlayer({0.f, 0.f, -10.f});
        for (auto& [type, owed] : zone->ContainerItems()) currency->TryAdd(type, owed);
        zone->Enter(player.container);
        player.container->DepleteEvent.Invoke(true);
        h.StepSeconds(1.5f);
        zone->Exit(player.container);
    }

    engine::GameObject* guide = nullptr;
    Carrier player{};
};

TEST_F(AreaStep, TheAreaWaitsLockedAndTheGuideShowsOnlyWhileThePlayerCanPay) {
    UnlockableArea* area = MakeArea("A01", 20, 5.f);
    UnlockAreaTutorial* step = StepFor(area, "Grill");
    step->TutorialPrepare();
    h.Step();
    EXPECT_EQ(area->state, UnlockAreaState::Locked);
    int started = 0;
    step->TutorialStartEvent().Subscribe([&] { ++started; });

    guide->SetActive(false);
    step->OnTutorialTargeted();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(area->state, UnlockAreaState::InProgress);
    h.StepSeconds(0.3f);
    EXPECT_FALSE(guide->ActiveSelf()) << "nothing to pay with";
    currency->TryAdd(money, 10);
    EXPECT_FALSE(guide->ActiveSelf());
    currency->TryAdd(money, 10);
    EXPECT_TRUE(guide->ActiveSelf()) << "on the inventory update that makes it affordable";
    currency->Use(money, 5);
    EXPECT_FALSE(guide->ActiveSelf());
}

TEST_F(AreaStep, WhenThePlayerCanAlreadyPayTheGuideShowsAfterTheFirstCheck) {
    UnlockableArea* area = MakeArea("A01", 20, 5.f);
    UnlockAreaTutorial* step = StepFor(area, "Grill");
    h.Step();
    step->TutorialPrepare();
    currency->TryAdd(money, 30);
    guide->SetActive(false);
    step->OnTutorialTargeted();
    EXPECT_FALSE(guide->ActiveSelf());
    h.StepSeconds(0.1f);
    EXPECT_FALSE(guide->ActiveSelf());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(guide->ActiveSelf());
}

TEST_F(AreaStep, EachAreaBoughtThroughItsStepRecordsTheNextLevel) {
    UnlockableArea* a = MakeArea("A01", 5, 5.f);
    UnlockableArea* b = MakeArea("A02", 5, 9.f);
    UnlockAreaTutorial* first = StepFor(a, "Grill");
    UnlockAreaTutorial* second = StepFor(b, "Seats");
    h.Step();
    first->TutorialPrepare();
    second->TutorialPrepare();
    std::vector<std::string> heard;
    first->TutorialProgressEvent().Subscribe([&] { heard.push_back("progress"); });
    first->TutorialCompleteEvent().Subscribe([&] { heard.push_back("complete"); });
    first->OnTutorialTargeted();
    PayInFull(a);
    EXPECT_EQ(heard, (std::vector<std::string>{"progress", "complete"}));
    EXPECT_EQ(first->GetProgress(), std::make_pair(1, 1));
    second->OnTutorialTargeted();
    PayInFull(b);
    std::vector<std::string> events;
    for (const auto& e : engine::Analytics::Events()) events.push_back(e.event);
    EXPECT_EQ(events, (std::vector<std::string>{"LevelProgression:World1:0_Grill", "LevelProgression:World1:1_Seats"}));
    EXPECT_EQ(engine::Prefs::GetInt("progression", 0), 2);
}

TEST_F(AreaStep, AnAreaAlreadyBoughtWhenItsStepComesEndsTheStepInsteadOfWaitingForever) {
    UnlockableArea* area = MakeArea("A01", 5, 5.f);
    UnlockAreaTutorial* step = StepFor(area, "Grill");
    h.Step();
    PayInFull(area);
    ASSERT_EQ(area->state, UnlockAreaState::Finished);
    int completed = 0;
    step->TutorialCompleteEvent().Subscribe([&] { ++completed; });
    step->OnTutorialTargeted();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(step->GetProgress(), std::make_pair(1, 1));
}

}  // namespace
}  // namespace game::test
