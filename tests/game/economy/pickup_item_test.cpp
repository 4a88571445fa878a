// Thrown pickups: landing, settling, collecting, auto targets, time limits,
// and the throw at different frame rates.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/time.h"
#include "engine/math/vector_ops.h"
#include "engine/ui/world_label.h"
#include "game/economy/money_pop_up.h"
#include "game/economy/pickup_item_currency.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Pickups : public PickupsTest {};

TEST_F(Pickups, AThrowLandsOnItsTargetOnceAndBecomesCollectableAfterSettling) {
    PickupItem_Item* templ = MakeItemTemplate(meat);
    int landings = 0;
    Vector3 landedAt{0.f};
    PickupItem* p = templ->Create({0.f, 0.f, 0.f}, {4.f, 0.f, 2.f}, 3,
                                  [&](PickupItem* item) {
                                      ++landings;
                                      landedAt = item->transform().Position();
                                  },
                                  engine::Vector3(0.f));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Value(), 3);
    EXPECT_FALSE(p->col->IsEnabled()) << "not collectable in the air";
    StepSeconds(kThrow / 1.25f - 0.05f);
    EXPECT_EQ(landings, 0) << "no throw is faster than the fastest time factor";
    StepSeconds(kThrow / 0.75f - kThrow / 1.25f + 0.05f);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(engine::math::Distance(landedAt, Vector3(4.f, 0.f, 2.f)), 0.f, 1e-4f);
    EXPECT_FALSE(p->col->IsEnabled()) << "settling";
    StepSeconds(0.3f);
    EXPECT_TRUE(p->col->IsEnabled());
    EXPECT_FALSE(p->IsThrown());
    StepSeconds(2.f);
    EXPECT_EQ(landings, 1);
}

TEST_F(Pickups, TwoThrowsStartedTogetherLandAtDifferentTimes) {
    std::vector<double> landed;
    auto note = [&](PickupItem*) { landed.push_back(engine::Time::GameTime()); };
    cashTemplate->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, note, {});
    cashTemplate->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, note, {});
    StepSeconds(kThrow / 0.75f + 0.05f);
    ASSERT_EQ(landed.size(), 2u);
    EXPECT_NE(landed[0], landed[1]);
}

TEST_F(Pickups, CashNeverCollectsIntoAContainerButAnItemDoes) {
    Carrier player = MakeCarrier("Player", 5);
    PickupItem_Cash* cash = MakeCashTemplate(5, "Cash with a trigger");
    auto* cashCol = cash->gameObject()->AddComponent<engine::SphereCollider>(0.3f);
    cashCol->isTrigger = true;
    cash->col = engine::Ref<engine::Collider>(cashCol);
    PickupItem* note = cash->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 5, nullptr, {});
    PickupItem* item = MakeItemTemplate(meat)->Create({0.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, 1, nullptr, {});
    StepSeconds(kLandAndSettle);
    ASSERT_TRUE(note->col->IsEnabled());

    MoveTo(player.container, {1.f, 0.f, 0.f});
    StepSeconds(0.5f);
    EXPECT_TRUE(note->gameObject()->ActiveSelf()) << "cash goes only through its stack";
    EXPECT_EQ(player.container->ItemCount(), 0);
    EXPECT_EQ(Money(), 0);

    MoveTo(player.container, {-1.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(player.container->getItemCount(meat), 1) << "counted as soon as it is picked";
    EXPECT_TRUE(player.stack->ItemsList().empty()) << "still flying";
    StepSeconds(kPick + 0.05f);
    EXPECT_FALSE(item->gameObject()->ActiveSelf()) << "the pickup went home";
    ASSERT_EQ(player.stack->ItemsList().size(), 1u);
    EXPECT_EQ(player.stack->CountOf(meat), 1) << "a fresh model of its type stands on the stack";
}

TEST_F(Pickups, AFullContainerLeavesTheItemWhereItLies) {
    Carrier player = MakeCarrier("Player", 1);
    player.container->AddItem(meat);
    PickupItem* item = MakeItemTemplate(meat)->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, nullptr, {});
    StepSeconds(kLandAndSettle);
    MoveTo(player.container, {1.f, 0.f, 0.f});
    StepSeconds(0.5f);
    EXPECT_TRUE(item->gameObject()->ActiveSelf());
    EXPECT_TRUE(item->col->IsEnabled()) << "still there to be collected later";
    EXPECT_EQ(player.container->getItemCount(meat), 1);
}

TEST_F(Pickups, AnItemPickedIntoABagShowsNothing) {
    Carrier player = MakeCarrier("Player", 5);
    auto* bag = rt().CreateObject("Bag", &player.container->transform())->AddComponent<CarrierPack_Bag>();
    player.container->pack = engine::Ref<CarrierPack>(bag);
    PickupItem_Item* item = static_cast<PickupItem_Item*>(MakeItemTemplate(meat)->Create(nullptr, {3.f, 0.f, 0.f}));
    EXPECT_TRUE(item->Pickup(player.container));
    EXPECT_FALSE(item->Pickup(player.container)) << "already on its way";
    StepSeconds(kPick + 0.05f);
    EXPECT_EQ(player.container->getItemCount(meat), 1);
    EXPECT_FALSE(item->gameObject()->ActiveSelf());
    EXPECT_TRUE(player.stack->ItemsList().empty());
}

TEST_F(Pickups, AnAutoTargetedItemFliesIntoItsFarAwayContainerOnceCollectable) {
    Carrier hunter = MakeCarrier("Hunter", 5, false, {30.f, 0.f, 30.f});
    PickupItem* item = MakeItemTemplate(meat)->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, nullptr, {});
    item->SetAutoCollect(hunter.container);
    StepSeconds(kThrow / 0.75f);
    EXPECT_EQ(hunter.container->getItemCount(meat), 0) << "not before it has settled";
    StepSeconds(0.3f);
    EXPECT_EQ(hunter.container->getItemCount(meat), 1);
    StepSeconds(kPick + 0.05f);
    EXPECT_EQ(hunter.stack->CountOf(meat), 1);
    EXPECT_FALSE(item->gameObject()->ActiveSelf());
}

TEST_F(Pickups, AnAutoTargetWithoutRoomLeavesTheItemOnTheGround) {
    Carrier hunter = MakeCarrier("Hunter", 1, false, {30.f, 0.f, 30.f});
    hunter.container->AddItem(meat);
    PickupItem* item = MakeItemTemplate(meat)->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, nullptr, {});
    item->SetAutoCollect(hunter.container);
    StepSeconds(kLandAndSettle + kPick);
    EXPECT_TRUE(item->gameObject()->ActiveSelf());
    EXPECT_EQ(hunter.container->getItemCount(meat), 1);
}

TEST_F(Pickups, ATimeLimitRunsFromBecomingCollectableAndCollectingCancelsIt) {
    PickupItem_Item* templ = MakeItemTemplate(meat);
    templ->hasTimeLimit = true;
    templ->timeLimit = 10.f;
    struct Thrown {
        PickupItem_Item* item;
        double collectableAt = -1;
    };
    Thrown left{static_cast<PickupItem_Item*>(templ->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, nullptr, {}))};
    Thrown taken{static_cast<PickupItem_Item*>(templ->Create({0.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, 1, nullptr, {}))};
    Carrier player = MakeCarrier("Player", 5, true, {-5.f, 0.f, 0.f});
    bool picked = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        const double now = engine::Time::GameTime();
        for (Thrown* t : {&left, &taken})
            if (t->collectableAt < 0 && t->item->col->IsEnabled()) t->collectableAt = now;
        // Collected just before its time is up: the flight outlasts the limit.
        if (!picked && taken.collectableAt >= 0 && now - taken.collectableAt >= 9.9) {
            ASSERT_TRUE(taken.item->Pickup(player.container));
            picked = true;
        }
        if (left.collectableAt >= 0 && now - left.collectableAt < 10.0 - 1e-4) {
            EXPECT_TRUE(left.item->gameObject()->ActiveSelf()) << "before its time, at " << now;
        }
        if (left.collectableAt >= 0 && now - left.collectableAt > 10.0 + 1.0 / 60.0 + 1e-4) {
            EXPECT_FALSE(left.item->gameObject()->ActiveSelf()) << "after its time, at " << now;
        }
    }
    ASSERT_TRUE(picked);
    EXPECT_EQ(player.stack->CountOf(meat), 1) << "the collected one finished its flight";
}

TEST_F(Pickups, ACopyFromThePoolStartsWithoutTheLastOnesListenersOrTimer) {
    PickupItem_Item* templ = MakeItemTemplate(meat);
    templ->initialPoolSize = 1;
    templ->hasTimeLimit = true;
    templ->timeLimit = 1.f;
    PickupItem* first = templ->Create({0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 1, nullptr, {});
    int heard = 0;
    first->PickupEvent.Subscribe([&](PickupItem*) { ++heard; });
    StepSeconds(kLandAndSettle + 1.f);
    ASSERT_FALSE(first->gameObject()->ActiveSelf()) << "timed out";
    auto* again = static_cast<PickupItem_Item*>(templ->Create(nullptr, {2.f, 0.f, 0.f}));
    ASSERT_EQ(again, first) << "the same pooled copy";
    Carrier player = MakeCarrier("Player", 5);
    ASSERT_TRUE(again->Pickup(player.container));
    EXPECT_EQ(heard, 0);
}

TEST_F(Pickups, WalkingOverWoodAddsItsValueWithAFloatingAmountOnlyWithFreeHands) {
    ItemType* wood = MakeAsset<ItemType>("items/Wood");
    wood->Name = "Wood";
    wood->TakeSpace = false;
    engine::GameObject* pg = Templ("PopUp");
    auto* label = Child(pg, "Amount")->AddComponent<engine::WorldLabel>();
    auto* popup = pg->AddComponent<MoneyPopUp>();
    popup->Amount_txt = engine::Ref<engine::WorldLabel>(label);
    engine::GameObject* g = Templ("Wood");
    auto* col = g->AddComponent<engine::SphereCollider>(0.3f);
    col->isTrigger = true;
    auto* templ = g->AddComponent<PickupItem_Currency>();
    ShapeThrow(templ, g);
    templ->col = engine::Ref<engine::Collider>(col);
    templ->type = wood;
    templ->targetInventory = currency;
    templ->collect_popup = engine::Ref<MoneyPopUp>(popup);

    PickupItem* log = templ->Create({0.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, 4, nullptr, {});
    StepSeconds(kLandAndSettle);
    Carrier full = MakeCarrier("Full", 1);
    full.container->AddItem(meat);
    MoveTo(full.container, {2.f, 0.f, 0.f});
    StepSeconds(0.2f);
    EXPECT_TRUE(log->gameObject()->ActiveSelf()) << "a currency pickup needs a container with room";
    MoveTo(full.container, {0.f, 0.f, -20.f});

    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, {2.f, 0.f, 0.f});
    StepSeconds(0.1f);
    EXPECT_FALSE(log->gameObject()->ActiveSelf());
    EXPECT_EQ(currency->GetAmount(wood), 4);
    EXPECT_EQ(player.container->ItemCount(), 0) << "nothing on the back";
    MoneyPopUp* shown = rt().FindObjectOfType<MoneyPopUp>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Amount(), 4);
    EXPECT_EQ(shown->Amount_txt->text, "+4");
    EXPECT_NEAR(engine::math::Distance(shown->transform().Position(), Vector3(2.f, 0.f, 0.f)), 0.f, 1e-4f);
}

// The same seed gives the same throw; only the frames differ.
struct Landing {
    double time = -1;
    Vector3 position{0.f};
    Vector3 up{0.f};
};

Landing ThrowAt(float firstFrame, float frame) {
    engine::test::Harness rig(7);
    rig.Rt().Module<engine::PhysicsWorld>();
    engine::GameObject* g = rig.Rt().CreateObjectIn(rig.Rt().TemplateScene(), "Note");
    engine::GameObject* graphic = rig.Rt().CreateObjectIn(rig.Rt().TemplateScene(), "Graphic");
    graphic->transform().SetParent(&g->transform(), false);
    auto* templ = g->AddComponent<PickupItem_Cash>();
    templ->graphic = engine::Ref<engine::Transform>(&graphic->transform());
    templ->dropCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 0.6f, 1.f);
    templ->heightCurve = engine::AnimationCurve(
        std::vector<engine::Keyframe>{{0.f, 0.f, 0.f, 4.f}, {0.3f, 1.f, 0.f, 0.f}, {0.6f, 0.f, -4.f, 0.f}});
    templ->rotationSpeedCurve = engine::AnimationCurve::Constant(0.f, 0.6f, 1.f);
    rig.Rt().RunFrames(1, firstFrame);
    Landing out;
    const double start = engine::Time::GameTime();
    templ->Create({0.f, 0.f, 0.f}, {3.f, 0.5f, 4.f}, 1,
                  [&](PickupItem* p) {
                      out.time = engine::Time::GameTime() - start;
                      out.position = p->transform().Position();
                      out.up = p->Graphic().Up();
                  },
                  {});
    for (int i = 0; i < 2000 && out.time < 0; ++i) rig.Rt().RunFrames(1, frame);
    return out;
}

TEST(PickupThrow, LandsAtTheSamePlaceAndTimeAndTumblesAlikeAtAnyFrameRate) {
    struct Case {
        const char* name;
        float firstFrame;  // the frame in which the throw starts
        float frame;
    };
    const Landing reference = ThrowAt(1.f / 60.f, 1.f / 60.f);
    ASSERT_GE(reference.time, 0.0);
    for (Case c : {Case{"30 fps", 1.f / 30.f, 1.f / 30.f}, Case{"300 fps", 1.f / 300.f, 1.f / 300.f},
                   Case{"a hitch as it starts, then 60 fps", 0.1f, 1.f / 60.f}}) {
        const Landing l = ThrowAt(c.firstFrame, c.frame);
        ASSERT_GE(l.time, 0.0) << c.name;
        EXPECT_NEAR(l.time, reference.time, std::max(c.firstFrame, 1.f / 60.f) + 1e-4f) << c.name;
        EXPECT_NEAR(engine::math::Distance(l.position, reference.position), 0.f, 1e-4f) << c.name;
        EXPECT_NEAR(engine::math::Distance(l.position, Vector3(3.f, 0.5f, 4.f)), 0.f, 1e-4f) << c.name;
        // The tumble turns at a rate per second, so it has turned as far.
        EXPECT_LT(engine::math::Angle(l.up, reference.up), 0.5f) << c.name;
    }
}

}  // namespace
}  // namespace game::test
