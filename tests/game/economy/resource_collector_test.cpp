// Pay zones: what they take, when, and how they close.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/math/vector_ops.h"
#include "engine/prefs/prefs.h"
#include "tests/game/economy/economy_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class PayZones : public EconomyTest {
protected:
    // Every lot as the zone reports it: (type, still owed).
    void Watch(ResourceCollector* zone) {
        zone->InventoryUpdateEvent().Subscribe([this](ItemType* t, int owed) {
            reports.emplace_back(t, owed);
            // Nothing is ever taken that is not there.
            EXPECT_GE(currency->GetAmount(t), 0);
            EXPECT_GE(owed, 0);
        });
        zone->ContainerCollapseEvent().Subscribe([this] { order.push_back("collapse"); });
    }
    std::function<void()> Bought() {
        return [this] { order.push_back("bought"); };
    }
    std::vector<int> Owed(ItemType* t) const {
        std::vector<int> out;
        for (auto& [type, n] : reports)
            if (type == t) out.push_back(n);
        return out;
    }

    std::vector<std::pair<ItemType*, int>> reports;
    std::vector<std::string> order;
};

TEST_F(PayZones, LotsGrowAlongTheCurveAndTheLastPaysOnlyWhatIsOwed) {
    currency->TryAdd(money, 500);
    ResourceCollector* zone = MakeZone("Zone");
    Watch(zone);
    zone->Initiate(money, 100, Bought());
    EXPECT_TRUE(zone->graphic->ActiveSelf());
    Carrier p = MakePlayer();
    zone->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    p.container->DepleteEvent.Invoke(true);  // a second lift does not start a second payment
    EXPECT_EQ(Owed(money), (std::vector<int>{99})) << "the first lot at once";
    h.StepSeconds(0.3f);
    EXPECT_EQ(Owed(money), (std::vector<int>{99, 97, 92, 82, 62, 0}));
    EXPECT_EQ(currency->GetAmount(money), 400);
    EXPECT_EQ(zone->LeftAmount(money), 0);
    EXPECT_TRUE(zone->IsFinished());
    EXPECT_FALSE(zone->graphic->ActiveSelf());
    EXPECT_TRUE(order.empty()) << "the owner hears half a second later";
    h.StepSeconds(0.45f);
    EXPECT_EQ(order, (std::vector<std::string>{"bought", "collapse"}));

    // Finished: lifting again in it takes nothing more and buys nothing twice.
    p.container->DepleteEvent.Invoke(false);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(1.f);
    EXPECT_EQ(currency->GetAmount(money), 400);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(PayZones, TicksComeOneIntervalApart) {
    currency->TryAdd(money, 500);
    ResourceCollector* zone = MakeZone("Zone");
    zone->cashSpawnRate = 0.2f;
    zone->vpcCurve = Steps({1});
    zone->Initiate(money, 100, Bought());
    Watch(zone);
    Carrier p = MakePlayer();
    zone->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(1.f);
    // The first at once, then one each 0.2 s, whole frames rounding each wait up.
    EXPECT_GE(reports.size(), 5u);
    EXPECT_LE(reports.size(), 6u);
}

TEST_F(PayZones, AShortPurseTakesWhatItHoldsAndLeavesTheZoneOpenOwingTheRest) {
    currency->TryAdd(money, 30);
    ResourceCollector* zone = MakeZone("Zone");
    Watch(zone);
    zone->Initiate(money, 100, Bought());
    Carrier p = MakePlayer();
    zone->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(2.f);
    EXPECT_EQ(Owed(money), (std::vector<int>{99, 97, 92, 82, 70}));
    EXPECT_EQ(currency->GetAmount(money), 0);
    EXPECT_EQ(zone->LeftAmount(money), 70);
    EXPECT_FALSE(zone->IsFinished());
    EXPECT_TRUE(zone->graphic->ActiveSelf());
    EXPECT_TRUE(zone->IsPaying()) << "it keeps ticking while the player stands there";
    // Money that arrives meanwhile is taken on the next ticks.
    currency->TryAdd(money, 80);
    h.StepSeconds(0.2f);
    EXPECT_EQ(zone->LeftAmount(money), 0);
    EXPECT_EQ(currency->GetAmount(money), 10);
    h.StepSeconds(0.6f);
    EXPECT_EQ(order, (std::vector<std::string>{"bought", "collapse"}));
}

TEST_F(PayZones, TwoTypesPayTogetherAndTheZoneClosesInTheTickTheLastReachesZero) {
    currency->TryAdd(money, 50);
    currency->TryAdd(wood, 2);
    ResourceCollector* zone = MakeZone("Zone");
    Watch(zone);
    zone->Initiate({{money, 10}, {wood, 3}}, Bought());
    Carrier p = MakePlayer();
    zone->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(0.5f);
    // Each tick pays a lot of each type held: wood runs out after two, cash goes on.
    EXPECT_EQ(Owed(money), (std::vector<int>{9, 7, 2, 0}));
    EXPECT_EQ(Owed(wood), (std::vector<int>{2, 1}));
    EXPECT_EQ(currency->GetAmount(wood), 0);
    EXPECT_EQ(currency->GetAmount(money), 40);
    EXPECT_FALSE(zone->IsFinished()) << "one wood is still owed";

    currency->TryAdd(wood, 5);
    size_t before = reports.size();
    for (int i = 0; i < 10 && !zone->IsFinished(); ++i) h.Step();
    ASSERT_TRUE(zone->IsFinished());
    // The tick that paid the last wood closed the zone: nothing came after it.
    ASSERT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.back(), std::make_pair(wood, 0));
    EXPECT_EQ(currency->GetAmount(wood), 4) << "only what was owed";
    EXPECT_EQ(currency->GetAmount(money), 40);
}

TEST_F(PayZones, NothingIsPaidBackFromANegativeBalanceOrANegativeCurve) {
    struct Case {
        const char* name;
        int stored;        // the balance restored from the store
        float curveValue;  // the amount every tick
    };
    Carrier p = MakePlayer();
    for (Case k : {Case{"negative balance", -5, 10.f}, Case{"negative curve", 50, -3.f}}) {
        engine::Prefs::SetInt("Currency_Money", k.stored);
        currency->Load();
        ASSERT_EQ(currency->GetAmount(money), k.stored) << k.name;
        reports.clear();
        ResourceCollector* zone = MakeZone(k.name);
        zone->vpcCurve = Steps({k.curveValue});
        Watch(zone);
        zone->Initiate(money, 20, Bought());
        zone->Enter(p.container);
        p.container->DepleteEvent.Invoke(true);
        h.StepSeconds(0.5f);
        EXPECT_TRUE(reports.empty()) << k.name;
        EXPECT_EQ(zone->LeftAmount(money), 20) << k.name;
        EXPECT_EQ(currency->GetAmount(money), k.stored) << k.name;
        h.Rt().Destroy(zone->gameObject());
        h.Step();
    }
}

TEST_F(PayZones, OnlyALiftInsideStartsPaymentAndTouchingOrLeavingStopsIt) {
    currency->TryAdd(money, 100);
    ResourceCollector* zone = MakeZone("Zone", {5.f, 0.f, 0.f});
    zone->vpcCurve = Steps({1});
    zone->Initiate(money, 100, Bought());
    Carrier p = MakePlayer({0.f, 0.5f, 0.f});
    p.container->DepleteEvent.Invoke(true);  // lifted outside
    p.container->transform().SetPosition({5.f, 0.5f, 0.f});
    h.StepSeconds(0.5f);
    EXPECT_EQ(zone->CurrentContainer(), p.container) << "walked in";
    EXPECT_EQ(zone->LeftAmount(money), 100) << "without a lift inside nothing is paid";

    p.container->DepleteEvent.Invoke(false);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(0.2f);
    int paid = 100 - zone->LeftAmount(money);
    EXPECT_GT(paid, 0);
    p.container->DepleteEvent.Invoke(false);  // touching to steer
    h.StepSeconds(0.3f);
    EXPECT_EQ(100 - zone->LeftAmount(money), paid);

    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(0.2f);
    paid = 100 - zone->LeftAmount(money);
    p.container->transform().SetPosition({0.f, 0.5f, 0.f});
    h.StepSeconds(0.3f);
    EXPECT_EQ(zone->CurrentContainer(), nullptr) << "walked out";
    int afterLeaving = 100 - zone->LeftAmount(money);
    EXPECT_LE(afterLeaving - paid, 1) << "at most the tick of the step it left in";
    h.StepSeconds(0.5f);
    EXPECT_EQ(100 - zone->LeftAmount(money), afterLeaving);
    EXPECT_EQ(currency->GetAmount(money), zone->LeftAmount(money));
}

TEST_F(PayZones, OnlyThePlayersContainerPaysAndADisabledZoneLetsGo) {
    currency->TryAdd(money, 100);
    ResourceCollector* zone = MakeZone("Zone");
    zone->Initiate(money, 50, Bought());
    Carrier worker = MakeCarrier("Worker", 5);
    zone->Enter(worker.container);
    EXPECT_EQ(zone->CurrentContainer(), nullptr);
    worker.container->DepleteEvent.Invoke(true);
    EXPECT_EQ(zone->LeftAmount(money), 50);

    Carrier p = MakePlayer();
    zone->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    EXPECT_TRUE(zone->IsPaying());
    zone->SetEnabled(false);
    EXPECT_FALSE(zone->IsPaying());
    EXPECT_EQ(zone->CurrentContainer(), nullptr);
    int owed = zone->LeftAmount(money);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(0.3f);
    EXPECT_EQ(zone->LeftAmount(money), owed);
}

TEST_F(PayZones, EachLotFliesFromThePackToASpotAroundTheCentre) {
    engine::GameObject* fx = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Landing");
    auto* landing = fx->AddComponent<ParticlePool>();
    landing->ParticleDuration = 5.f;
    currency->TryAdd(money, 100);
    currency->TryAdd(wood, 100);
    ResourceCollector* zone = MakeZone("Zone", {3.f, 0.f, 0.f});
    zone->collectRadius = 1.5f;
    zone->dropPS = engine::Ref<ParticlePool>(landing);
    zone->Initiate({{money, 8}, {wood, 3}}, Bought());
    Carrier p = MakePlayer();
    zone->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    // One model per lot (cash 1 and wood 1 in the first tick), leaving from the pack.
    std::vector<ItemTransfer*> flying;
    for (ItemTransfer* m : h.Rt().FindObjectsOfType<ItemTransfer>())
        if (m->IsFlying()) flying.push_back(m);
    ASSERT_EQ(flying.size(), 2u);
    for (ItemTransfer* m : flying)
        EXPECT_LT(engine::math::Distance(m->position(), p.container->BasePos()), 1e-3f);
    h.StepSeconds(1.5f);
    for (ItemTransfer* m : h.Rt().FindObjectsOfType<ItemTransfer>()) EXPECT_FALSE(m->IsFlying());
    // Landed and gone; the effect marks each spot: 3 cash lots (1, 2, 5) and 2 wood (1, 2).
    Vector3 centre = zone->collectPoint->Position();
    int spots = 0;
    for (ParticlePool* ps : h.Rt().FindObjectsOfType<ParticlePool>()) {
        if (ps == landing) continue;
        ++spots;
        Vector3 d = ps->transform().Position() - centre;
        EXPECT_NEAR(d.y, 0.f, 1e-4f);
        float r = engine::math::Magnitude(d);
        EXPECT_GE(r, 0.6f * 1.5f - 1e-3f);
        EXPECT_LE(r, 1.5f + 1e-3f);
    }
    EXPECT_EQ(spots, 5);
}

TEST_F(PayZones, WhatIsOwedAndWhetherItIsAffordable) {
    ResourceCollector* zone = MakeZone("Zone");
    EXPECT_FALSE(zone->CanAfford()) << "no price yet";
    EXPECT_FALSE(zone->HasRequirement());
    int refreshes = 0;
    zone->ItemRefreshEvent().Subscribe([&] { ++refreshes; });
    zone->Initiate({{money, 10}, {wood, 2}}, Bought());
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(zone->LeftAmount(money), 10);
    EXPECT_EQ(zone->LeftAmount(meat), 0);
    currency->TryAdd(money, 10);
    EXPECT_FALSE(zone->CanAfford()) << "no wood";
    currency->TryAdd(wood, 2);
    EXPECT_TRUE(zone->CanAfford());

    engine::LogCapture log;
    zone->Initiate({{money, 3}, {money, 4}, {nullptr, 1}}, Bought());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(zone->ContainerItems().size(), 1u);
    EXPECT_EQ(zone->LeftAmount(money), 7);
    EXPECT_TRUE(log.Contains("Money is listed twice in the price"));
    EXPECT_TRUE(log.Contains("a price line has no item type"));
}

}  // namespace
}  // namespace game::test
