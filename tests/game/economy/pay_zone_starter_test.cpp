// The stand-in owner of a pay zone: it opens the zone, keeps what is owed
// across restarts, and switches its targets on once paid.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/lifecycle.h"
#include "game/economy/pay_zone_starter.h"
#include "tests/game/economy/economy_fixture.h"

namespace game::test {
namespace {

class Starters : public EconomyTest {
protected:
    // A stand-in with its key, a zone under it and one target, fields set
    // before creation as a scene load does.
    PayZoneStarter* MakeStarter(std::vector<UnlockResource> price, bool withKey = true) {
        engine::GameObject* g = h.Create("Area 1");
        g->SetActive(false);
        if (withKey) g->AddComponent<SaveKey_Manual>()->CustomKey = "A01";
        ResourceCollector* zone = MakeZone("Pay Zone");
        zone->transform().SetParent(&g->transform(), false);
        zone->gameObject()->SetActive(false);
        target = h.Create("Grill");
        auto* s = g->AddComponent<PayZoneStarter>();
        s->resource = std::move(price);
        s->targets = {engine::Ref<engine::GameObject>(target)};
        g->SetActive(true);
        h.Step();
        return s;
    }
    void Pay(PayZoneStarter* s) {
        if (!player.container) player = MakePlayer();
        s->collector->Enter(player.container);
        player.container->DepleteEvent.Invoke(true);
        h.StepSeconds(1.f);
    }
    // The world ends: saved, then everything of it goes; the store is read afresh.
    void Restart(PayZoneStarter* s) {
        LevelLoad::OnSaveData().Invoke();
        h.Rt().Destroy(s->gameObject());
        h.Rt().Destroy(target);
        h.Step();
        Reopen();
    }

    engine::GameObject* target = nullptr;
    Carrier player{};
};

TEST_F(Starters, TheZoneOpensWithItsPriceAndPayingSwitchesTheTargetsOnForGood) {
    currency->TryAdd(money, 8);
    PayZoneStarter* s = MakeStarter({{money, 5}});
    ResourceCollector* zone = s->collector.get();
    ASSERT_NE(zone, nullptr) << "found under it";
    EXPECT_FALSE(target->ActiveSelf()) << "hidden until paid";
    EXPECT_TRUE(zone->gameObject()->ActiveSelf());
    EXPECT_EQ(zone->LeftAmount(money), 5);
    Pay(s);
    EXPECT_TRUE(s->IsFinished());
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_FALSE(zone->gameObject()->ActiveSelf());
    EXPECT_EQ(currency->GetAmount(money), 3);
    EXPECT_EQ(engine::Prefs::GetInt("World_1A01Money", -1), 0) << "kept at once";

    Restart(s);
    PayZoneStarter* again = MakeStarter({{money, 5}});
    EXPECT_TRUE(again->IsFinished());
    EXPECT_TRUE(target->ActiveSelf()) << "on at once";
    EXPECT_FALSE(again->collector->gameObject()->ActiveSelf()) << "no zone";
    EXPECT_FALSE(again->collector->HasRequirement());
}

TEST_F(Starters, AHalfPaidZoneKeepsItsRemainderAcrossARestart) {
    currency->TryAdd(money, 30);
    currency->TryAdd(wood, 4);
    PayZoneStarter* s = MakeStarter({{money, 100}, {wood, 10}});
    Pay(s);
    EXPECT_EQ(s->collector->LeftAmount(money), 70);
    EXPECT_EQ(s->collector->LeftAmount(wood), 6);
    Restart(s);
    EXPECT_EQ(engine::Prefs::GetInt("World_1A01Money", -1), 70);
    EXPECT_EQ(engine::Prefs::GetInt("World_1A01Wood", -1), 6);

    PayZoneStarter* again = MakeStarter({{money, 100}, {wood, 10}});
    EXPECT_FALSE(again->IsFinished());
    EXPECT_FALSE(target->ActiveSelf());
    EXPECT_EQ(again->collector->LeftAmount(money), 70);
    EXPECT_EQ(again->collector->LeftAmount(wood), 6);
    // Saved again without paying, it still owes the same.
    Restart(again);
    EXPECT_EQ(engine::Prefs::GetInt("World_1A01Money", -1), 70);
}

TEST_F(Starters, WithoutASaveKeyTheZoneStillWorksAndSaysWhyNothingIsKept) {
    engine::LogCapture log;
    currency->TryAdd(money, 5);
    PayZoneStarter* s = MakeStarter({{money, 5}}, false);
    EXPECT_TRUE(log.Contains("no SaveKey"));
    Pay(s);
    EXPECT_TRUE(target->ActiveSelf());
    EXPECT_FALSE(engine::Prefs::HasKey("World_1Money"));
}

}  // namespace
}  // namespace game::test
