// Buying the world piece by piece: areas open when what they depend on is
// finished (or a tutorial opens them), keep what is still owed across a
// restart, and switch their target on once paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "game/progression/progression_dump.h"
#include "game/core/interfaces.h"
#include "game/core/lifecycle.h"
#include "game/core/scriptable_values.h"
#include "game/progression/auto_unlocker.h"
#include "game/progression/unlockable_area.h"
#include "game/progression/unlockable_upgrade.h"
#include "game/presentation/components/object_activator.h"
#include "game/tutorial/unlock_area_multi_targeter.h"
#include "tests/game/economy/economy_fixture.h"

namespace game::test {
namespace {

// What an area switches on, as it hears it.
class Switchable : public engine::Component, public IUnlockable {
public:
    void Unlock(bool unlock) override { calls.push_back(unlock ? "restore on" : "restore off"); }
    void JustUnlocked() override { calls.push_back("bought"); }
    std::vector<std::string> calls;
};

class Areas : public EconomyTest {
protected:
    struct Built {
        UnlockableArea* area;
        ResourceCollector* zone;
        Switchable* target;
    };

    // An area with its own key, paying `price` Money (and `woodPrice` Wood) in a zone at x.
    Built MakeArea(const std::string& name, int price, std::vector<UnlockableArea*> after = {}, bool locked = false,
                   int woodPrice = 0) {
        engine::GameObject* g = h.Create(name);
        g->SetActive(false);
        auto* key = g->AddComponent<SaveKey_Manual>();
        key->CustomKey = name + "_";
        engine::GameObject* t = h.Create(name + " Target");
        auto* target = t->AddComponent<Switchable>();
        ResourceCollector* zone = MakeZone(name + " Zone", {3.f * static_cast<float>(areas.size() + 1), 0.f, 0.f});
        auto* area = g->AddComponent<UnlockableArea>();
        area->targetBehaviour = engine::Ref<engine::Component>(target);
        area->content = engine::Ref<engine::GameObject>(zone->gameObject());
        area->resource = {UnlockResource(money, price)};
        if (woodPrice) area->resource.emplace_back(wood, woodPrice);
        for (UnlockableArea* a : after) area->dependentAreas.emplace_back(a);
        area->locked = locked;
        g->SetActive(true);
        areas.push_back(g);
        return {area, zone, target};
    }

    // Pays a zone in full from a purse filled for it, and waits for the close.
    void PayInFull(Built& b) {
        for (auto& [type, owed] : b.zone->ContainerItems()) currency->TryAdd(type, owed);
        Pay(b);
    }
    void Pay(Built& b) {
        if (!player.container) player = MakePlayer({0.f, 0.f, -10.f});
        b.zone->Enter(player.container);
        player.container->DepleteEvent.Invoke(true);
        h.StepSeconds(1.5f);
        b.zone->Exit(player.container);
    }

    // The save signal, then the scene's objects gone, as at a quit.
    void Quit() {
        LevelLoad::OnSaveData().Invoke();
        for (engine::GameObject* g : areas) engine::Destroy(g);
        areas.clear();
        h.Step();
    }

    std::vector<engine::GameObject*> areas;
    Carrier player{};
};

TEST_F(Areas, AnAreaWithNothingBeforeItOpensOnTheFirstFrameAndPaidSwitchesItsTargetOn) {
    Built a = MakeArea("A01", 5);
    EXPECT_EQ(a.area->state, UnlockAreaState::Locked);
    h.Step();
    EXPECT_EQ(a.area->state, UnlockAreaState::InProgress);
    EXPECT_TRUE(a.zone->gameObject()->ActiveSelf());
    EXPECT_EQ(a.zone->LeftAmount(money), 5);
    EXPECT_EQ(a.target->calls, (std::vector<std::string>{"restore off"}));
    int finished = 0;
    a.area->finishEvent.Subscribe([&] { ++finished; });
    PayInFull(a);
    EXPECT_EQ(a.area->state, UnlockAreaState::Finished);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(a.zone->gameObject()->ActiveSelf());
    EXPECT_EQ(a.target->calls, (std::vector<std::string>{"restore off", "bought"}));
}

TEST_F(Areas, AnAreaOpensOnlyWhenEveryAreaBeforeItIsFinished) {
    Built a = MakeArea("A01", 5), b = MakeArea("A02", 5);
    Built c = MakeArea("A03", 7, {a.area, b.area});
    h.Step();
    EXPECT_EQ(c.area->state, UnlockAreaState::Locked);
    EXPECT_FALSE(c.zone->gameObject()->ActiveSelf());
    PayInFull(a);
    EXPECT_EQ(c.area->state, UnlockAreaState::Locked);
    PayInFull(b);
    EXPECT_EQ(c.area->state, UnlockAreaState::InProgress);
    EXPECT_TRUE(c.zone->gameObject()->ActiveSelf());
    EXPECT_EQ(c.zone->LeftAmount(money), 7);
}

TEST_F(Areas, ALockedAreaWaitsForTheTutorialEvenWhenItsDependenciesAreDone) {
    Built a = MakeArea("A01", 5);
    Built t = MakeArea("A02", 40, {a.area}, /*locked=*/true);
    h.Step();
    PayInFull(a);
    EXPECT_EQ(t.area->state, UnlockAreaState::Locked);
    EXPECT_FALSE(t.zone->gameObject()->ActiveSelf());
    t.area->SetLock(false);
    EXPECT_EQ(t.area->state, UnlockAreaState::InProgress);
    EXPECT_TRUE(t.zone->gameObject()->ActiveSelf());
}

TEST_F(Areas, AHalfPaidAreaKeepsEachRemainderAcrossARestartAndABoughtOneComesBackQuietly) {
    Built a = MakeArea("A05", 100, {}, false, 10);
    h.Step();
    currency->TryAdd(money, 60);
    currency->TryAdd(wood, 4);
    Pay(a);
    EXPECT_EQ(a.zone->LeftAmount(money), 40);
    EXPECT_EQ(a.zone->LeftAmount(wood), 6);
    Quit();
    Reopen();

    a = MakeArea("A05", 100, {}, false, 10);
    EXPECT_EQ(a.area->state, UnlockAreaState::InProgress);
    h.Step();
    EXPECT_EQ(a.zone->LeftAmount(money), 40);
    EXPECT_EQ(a.zone->LeftAmount(wood), 6);
    EXPECT_EQ(a.target->calls, (std::vector<std::string>{"restore off"}));
    PayInFull(a);
    Quit();
    Reopen();

    a = MakeArea("A05", 100, {}, false, 10);
    h.Step();
    EXPECT_EQ(a.area->state, UnlockAreaState::Finished);
    EXPECT_FALSE(a.zone->gameObject()->ActiveSelf());
    EXPECT_EQ(a.target->calls, (std::vector<std::string>{"restore on"})) << "no second presentation";
    EXPECT_EQ(engine::Prefs::GetInt("A05_Money", -1), 0);
}

TEST_F(Areas, OpeningAnAreaAgainNeitherReopensABoughtOneNorForgetsWhatWasPaid) {
    Built a = MakeArea("A01", 50);
    h.Step();
    currency->TryAdd(money, 20);
    Pay(a);
    ASSERT_EQ(a.zone->LeftAmount(money), 30);
    a.area->SetLock(false);
    EXPECT_EQ(a.zone->LeftAmount(money), 30) << "the remainder stands";
    PayInFull(a);
    a.area->SetLock(false);
    EXPECT_EQ(a.area->state, UnlockAreaState::Finished);
    EXPECT_FALSE(a.zone->gameObject()->ActiveSelf());
}

TEST_F(Areas, ALockedAreaSavesNothingSoItStaysLockedAfterARestart) {
    Built a = MakeArea("A01", 5);
    MakeArea("A02", 9, {a.area});  // opens after a, so stays locked
    h.Step();
    Quit();
    EXPECT_FALSE(engine::Prefs::HasKey("A02_Money"));
    EXPECT_EQ(engine::Prefs::GetInt("A01_Money", -1), 5) << "an open area saves its price";
}

TEST_F(Areas, OneAreaSwitchesSeveralThingsOnAndTheyStayOnAfterARestart) {
    auto build = [&] {
        Built a = MakeArea("A01", 5);
        std::vector<engine::GameObject*> shown;
        auto* fan = a.target->gameObject()->AddComponent<UnlockAreaMultiTargeter>();
        for (const char* name : {"Grill", "Counter"}) {
            engine::GameObject* thing = h.Create(name);
            auto* on = h.Create(std::string(name) + " Switch")->AddComponent<ObjectActivator>();
            on->target = engine::Ref<engine::GameObject>(thing);
            fan->targets.emplace_back(on);
            shown.push_back(thing);
        }
        a.area->targetBehaviour = engine::Ref<engine::Component>(fan);
        return std::pair{a, shown};
    };
    auto [a, things] = build();
    h.Step();
    for (auto* t : things) EXPECT_FALSE(t->ActiveSelf());
    PayInFull(a);
    for (auto* t : things) EXPECT_TRUE(t->ActiveSelf());
    Quit();
    auto [again, restored] = build();
    h.Step();
    for (auto* t : restored) EXPECT_TRUE(t->ActiveSelf());
}

TEST_F(Areas, TheDumpSaysEachAreasStateAndWhatItStillOwes) {
    Built a = MakeArea("A01", 5), b = MakeArea("A02", 40, {}, false, 10);
    MakeArea("A03", 60, {a.area, b.area});
    h.Step();
    PayInFull(a);
    currency->TryAdd(money, 15);
    Pay(b);
    nlohmann::json j;
    DumpAreas(h.Rt(), j);
    EXPECT_EQ(j["areas"], nlohmann::json::parse(R"([
        {"name": "A01", "state": "Finished", "owed": {"Money": 0}},
        {"name": "A02", "state": "InProgress", "owed": {"Money": 25, "Wood": 10}},
        {"name": "A03", "state": "Locked", "owed": {"Money": 60}}])"));
}

TEST_F(Areas, AnUpgradeAreaRaisesItsLevel) {
    auto* level = MakeAsset<ScriptableInt>("progress/W1_Areas");
    engine::GameObject* g = h.Create("Upgrade");
    auto* up = g->AddComponent<UnlockableUpgrade>();
    up->targetValue = level;
    up->levelIncrease = 2;
    int heard = 0;
    level->ValueChangeEvent.Subscribe([&](int) { ++heard; });
    up->Unlock(true);
    EXPECT_EQ(level->Value(), 0);
    up->JustUnlocked();
    EXPECT_EQ(level->Value(), 2);
    EXPECT_EQ(heard, 1);
}

TEST_F(Areas, AnAutoUnlockerRestoresEveryStartOrPresentsOnceEver) {
    struct Case {
        bool callJustUnlock;
        std::vector<std::string> firstStart, secondStart;
    };
    const Case cases[] = {{false, {"restore on"}, {"restore on"}}, {true, {"bought"}, {}}};
    for (const Case& c : cases) {
        engine::Prefs::DeleteKey("TipJarOn");
        std::vector<std::vector<std::string>> starts;
        for (int start = 0; start < 2; ++start) {
            engine::GameObject* t = h.Create("Jar");
            auto* target = t->AddComponent<Switchable>();
            engine::GameObject* g = h.Create("Unlocker");
            g->SetActive(false);
            auto* u = g->AddComponent<AutoUnlocker>();
            u->target = engine::Ref<engine::Component>(target);
            u->callJustUnlock = c.callJustUnlock;
            u->key = "TipJarOn";
            g->SetActive(true);
            h.Step();
            starts.push_back(target->calls);
            engine::Destroy(g);
            engine::Destroy(t);
            h.Step();
        }
        EXPECT_EQ(starts[0], c.firstStart) << c.callJustUnlock;
        EXPECT_EQ(starts[1], c.secondStart) << c.callJustUnlock;
    }
}

}  // namespace
}  // namespace game::test
