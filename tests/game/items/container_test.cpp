// The carrying container, its visible stack and pack switches.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/controller.h"
#include "engine/math/vector_ops.h"
#include "game/items/carrier_pack_bag.h"
#include "game/player/input.h"
#include "game/presentation/components/animation_player.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class ContainerTest : public ItemsTest {
protected:
    // A model flown from a meter beside the carrier.
    bool Pick(Carrier& c, ItemType* t) {
        // The model starts away from the carrier so that it has a real flight, and tests can look
        // at the time between pick and landing.
        ItemTransfer* m = Model(t, c.container->transform().Position() + Vector3(1.f, 0.f, 0.f));
        bool ok = c.container->PickItem(m, t);
        // A refused model still belongs to the caller, so it is put away here instead of being
        // left standing in the scene.
        if (!ok) m->DeactivateObject();
        return ok;
    }
    // The small margin over the flight time makes sure that the last frame of the flight is
    // included.
    void Land() { h.StepSeconds(kFlight + 0.05f); }
};

// Two counts are compared here: the container's, which rises when a pick is accepted, and the
// stack's list, which grows when the model lands.
TEST_F(ContainerTest, CapacityCountsItemsStillInTheAirAndPicksLandOnTheStack) {
    Carrier c = MakeCarrier("Player", 2);
    int picked = 0;
    c.container->ItemPickEvent.Subscribe([&](ItemType*) { ++picked; });
    EXPECT_TRUE(Pick(c, meat));
    EXPECT_TRUE(c.container->HasStoreSpace());
    EXPECT_TRUE(Pick(c, bun));
    EXPECT_FALSE(c.container->HasStoreSpace()) << "full before anything landed";
    EXPECT_FALSE(Pick(c, meat)) << "a pick in the same frame is refused";
    EXPECT_EQ(c.container->ItemCount(), 2);
    // The pick event belongs to the landing, so it has not fired although the count is already 2.
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(c.stack->ItemsList().empty());
    Land();
    EXPECT_EQ(picked, 2);
    ASSERT_EQ(c.stack->ItemsList().size(), 2u);
    EXPECT_EQ(c.stack->ItemsList()[1]->transform().Parent(), &c.stack->transform());
    // The second model rests on the first, the meat, which is 0.3 high.
    EXPECT_NEAR(c.stack->ItemsList()[1]->transform().LocalPosition().y, 0.3f, 1e-5f);
    // Taking one by type hands out that type's model and frees the place.
    ItemTransfer* out = c.container->GetItem(meat);
    ASSERT_NE(out, nullptr);
    // A model handed out is detached from the stack, so it no longer moves or hides with the
    // carrier.
    EXPECT_EQ(out->transform().Parent(), nullptr);
    EXPECT_EQ(c.container->getItemCount(meat), 0);
    EXPECT_EQ(c.container->GetItem(meat), nullptr) << "none held";
    EXPECT_TRUE(c.container->HasStoreSpace());
    // A bought capacity reaches the inventory at once.
    c.capacity->SetValue(8);
    EXPECT_EQ(c.container->GetInventory()->Maxcapacity(), 8);
}

TEST_F(ContainerTest, TakingFromTheMiddleLetsTheModelsAboveDropDown) {
    ItemType* cheese = MakeType("Cheese", 0.3f);
    Carrier c = MakeCarrier("Player", 5);
    Give(c, meat, 1);    // 0.3 high
    Give(c, bun, 1);     // 0.5
    Give(c, cheese, 1);  // 0.3
    // Reads the list afresh at each call, so the same index can be checked before and after an
    // item is taken out.
    auto y = [&](size_t i) { return c.stack->ItemsList()[i]->transform().LocalPosition().y; };
    EXPECT_NEAR(y(0), 0.f, 1e-5f);
    EXPECT_NEAR(y(1), 0.3f, 1e-5f);
    EXPECT_NEAR(y(2), 0.8f, 1e-5f);
    // The sum of all three heights: 0.3 + 0.5 + 0.3.
    EXPECT_NEAR(c.stack->CurrentHeight(), 1.1f, 1e-5f);
    ASSERT_NE(c.container->GetItem(bun), nullptr);
    ASSERT_EQ(c.stack->ItemsList().size(), 2u);
    // The cheese moved from index 2 to index 1 and came down by the bun's 0.5, from 0.8 to 0.3.
    EXPECT_NEAR(y(1), 0.3f, 1e-5f);
    EXPECT_NEAR(c.stack->GetStorePos().y, 0.6f, 1e-5f) << "the next item lands on the new top";
}

TEST_F(ContainerTest, HoldPoseAndFullSignFollowTheStack) {
    auto* controller = MakeAsset<engine::AnimatorController>("anim/Carrier");
    controller->AddParameter("Hold", engine::AnimatorParameterType::Bool);
    controller->AddLayer("Base");
    Carrier c = MakeCarrier("Player", 2);
    auto* animator = c.container->gameObject()->AddComponent<engine::Animator>(controller);
    engine::GameObject* signObject = h.Create("Full", &c.stack->transform());
    // The sign starts hidden, so the checks below can only see it active if the stack showed it.
    signObject->SetActive(false);
    auto* sign = signObject->AddComponent<AnimationPlayer>();
    c.stack->anim = engine::Ref<engine::Animator>(animator);
    c.stack->max_obj = engine::Ref<AnimationPlayer>(sign);

    Pick(c, meat);
    Land();
    EXPECT_TRUE(animator->GetBool("Hold"));
    EXPECT_FALSE(sign->IsActive());
    Pick(c, meat);  // takes the last place
    // No landing has happened yet: the sign reacts to the accepted pick that fills the container,
    // not to the model's arrival.
    EXPECT_TRUE(sign->IsActive());
    // Only the first meat has landed, so the top is at 0.3 and the model in the air adds nothing
    // to the sign's height.
    EXPECT_NEAR(signObject->transform().LocalPosition().y, 0.3f + 2.f, 1e-5f) << "2 above the stack's top";
    Land();
    ItemTransfer* out = c.container->GetItem(meat);
    EXPECT_FALSE(sign->IsActive()) << "hidden again once an item is used";
    out->DeactivateObject();
    c.container->GetItem(meat)->DeactivateObject();
    // The hold pose ends with the last item, not with the first one taken.
    EXPECT_FALSE(animator->GetBool("Hold"));
}

TEST_F(ContainerTest, DepleteSaysTrueOnLiftAndFalseOnTouch) {
    auto* provider = MakeAsset<InputProvider>("player/InputProvider");
    engine::GameObject* input = h.Rt().CreateObjectIn(h.Rt().PersistentScene(), "Input");
    InputManager* manager = input->AddComponent<InputManager>();
    engine::GameObject* g = h.Create("Player");
    // The object is kept inactive while the provider and the capacity are assigned, so both are in
    // place when the container comes to life.
    g->SetActive(false);
    g->AddComponent<engine::BoxCollider>();
    auto* c = g->AddComponent<Container>();
    c->inputprovider = provider;
    c->capacity = MakeAsset<ScriptableInt>("values/Capacity");
    g->SetActive(true);
    h.Step();
    std::vector<bool> seen;
    c->DepleteEvent.Subscribe([&](bool d) { seen.push_back(d); });
    manager->OnTouchEvent.Invoke(true);
    manager->OnTouchEvent.Invoke(false);
    // The event carries the opposite of the touch state: touch down (true) arrives as false, and
    // lifting (false) arrives as true.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(ContainerTest, ASceneChangeLeavesNoSubscriptionOnTheSurvivingInputManager) {
    h.Rt().SetBuildScenes({"", "A", "B"});
    h.Rt().RegisterSceneBuilder("A", [](engine::Scene&) {});
    h.Rt().RegisterSceneBuilder("B", [](engine::Scene&) {});
    auto* provider = MakeAsset<InputProvider>("player/InputProvider");
    // The input manager lives in the persistent scene and so outlasts both scene loads. A listener
    // left behind would stay on its event.
    engine::GameObject* input = h.Rt().CreateObjectIn(h.Rt().PersistentScene(), "Input");
    InputManager* manager = input->AddComponent<InputManager>();
    // Taken before the container exists, so the final comparison allows for listeners that have
    // nothing to do with it.
    size_t before = manager->OnTouchEvent.Count();
    h.Rt().LoadSceneNow(1);
    Carrier c = MakeCarrier("Player", 3);  // the player stays alive in the old scene
    c.container->inputprovider = provider;
    c.container->Started();  // as if authored: join the touch event
    // Without this check the test would also pass if the container had never subscribed at all.
    ASSERT_GT(manager->OnTouchEvent.Count(), before);
    h.Rt().LoadSceneNow(2);
    h.Step();
    EXPECT_EQ(manager->OnTouchEvent.Count(), before);
    // A leftover listener would be called here on a container whose scene is gone.
    manager->OnTouchEvent.Invoke(true);  // reaches nothing of the old scene
}

TEST_F(ContainerTest, PackSwitchMovesEveryItemInCatalogueOrderAndKeepsTheCounts) {
    Carrier c = MakeCarrier("Player", 10);
    engine::GameObject* hands = h.Create("Hands", &c.container->transform());
    // The new pack hangs under the container but is not its current one until the switch is over.
    auto* alt = hands->AddComponent<CarrierPack_Stack>();
    h.Step();
    Give(c, bun, 2);
    Give(c, meat, 3);  // stacked after the buns, but first in the catalogue
    std::vector<ItemType*> order;
    int meatLeft = 3;
    // Works out the order of departure from the old stack's counts. The first loop records each
    // meat that has gone. The second adds buns until the list is as long as the number of
    // departures: with no meat and one bun left, 5 - 0 - 1 = 4 entries are due, so one bun joins
    // the three meats. It must run after every step, because departures of both types between two
    // calls would be listed meat first.
    auto note = [&] {
        while (c.stack->CountOf(meat) < meatLeft) {
            order.push_back(meat);
            --meatLeft;
        }
        while (int(order.size()) < 5 - c.stack->CountOf(meat) - c.stack->CountOf(bun)) order.push_back(bun);
    };
    c.container->SetCarrierPack(alt);
    // The first model leaves inside SetCarrierPack itself, so it is noted before any frame runs.
    note();
    for (int frame = 0; frame < 60; ++frame) {
        h.Step();
        note();
        // The switch moves models only. The inventory must read the same on every frame, even
        // while some models are between the packs.
        EXPECT_EQ(c.container->getItemCount(meat), 3);
        EXPECT_EQ(c.container->getItemCount(bun), 2);
        if (frame == 0) {
            EXPECT_EQ(c.container->pack.get(), c.stack) << "the old pack is in use until the end";
        }
    }
    EXPECT_EQ(order, (std::vector<ItemType*>{meat, meat, meat, bun, bun}));
    EXPECT_EQ(c.container->pack.get(), alt);
    EXPECT_EQ(alt->ItemsList().size(), 5u);
    EXPECT_TRUE(c.stack->ItemsList().empty());
}

TEST_F(ContainerTest, PackSwitchSpacesTheModelsBySevenHundredthsOfASecond) {
    Carrier c = MakeCarrier("Player", 10);
    auto* bag = h.Create("Bag", &c.container->transform())->AddComponent<CarrierPack_Bag>();
    h.Step();
    Give(c, meat, 5);
    c.container->SetCarrierPack(bag);
    EXPECT_EQ(c.stack->ItemsList().size(), 4u) << "the first leaves at once";
    // In frames of 0.01 s, each next model leaves on the frame that completes 0.07 s.
    std::vector<int> departures;
    size_t left = 4;
    for (int frame = 1; frame <= 40 && left > 0; ++frame) {
        // Frames of a fixed 0.01 s are driven directly, so a frame number can be read as
        // hundredths of a second.
        h.Rt().Frame(0.01f);
        if (c.stack->ItemsList().size() < left) {
            departures.push_back(frame);
            left = c.stack->ItemsList().size();
        }
    }
    ASSERT_EQ(departures.size(), 4u);
    int last = 0;
    for (int d : departures) {
        // Seven frames make 0.07 s, but adding up 0.01f may fall just short of it, which pushes a
        // departure to the eighth frame.
        EXPECT_GE(d - last, 7);
        EXPECT_LE(d - last, 8);
        last = d;
    }
}

// A receiver that goes away while its item flies: a destroyed one takes its
// counts with it and the model goes home; a hidden one keeps the item.
TEST_F(ContainerTest, AReceiverDestroyedInFlightSendsTheModelBackToItsPool) {
    Carrier c = MakeCarrier("Worker", 3);
    ItemTransfer* m = Model(meat, {2.f, 0.f, 0.f});
    ASSERT_TRUE(c.container->PickItem(m, meat));
    // A few frames in, the model is under way but has not landed.
    h.Step(5);
    h.Rt().Destroy(c.container->gameObject());
    h.Step();
    // The model has no parent during the flight, so destroying the carrier does not take it along.
    ASSERT_TRUE(m->IsAlive()) << "a flying model is nobody's child";
    Land();
    EXPECT_FALSE(m->gameObject()->ActiveSelf());
    bool reused = false;
    // The pool may hold other idle models and its order is not fixed here, so up to four are drawn
    // until the returned one turns up.
    for (int i = 0; i < 4 && !reused; ++i) reused = Model(meat) == m;
    EXPECT_TRUE(reused);
}

TEST_F(ContainerTest, AReceiverHiddenInFlightKeepsTheItemAndShowsItAgain) {
    Carrier c = MakeCarrier("Worker", 3);
    ItemTransfer* m = Model(meat, {2.f, 0.f, 0.f});
    ASSERT_TRUE(c.container->PickItem(m, meat));
    h.Step(5);
    c.container->gameObject()->SetActive(false);
    Land();
    // The flight ends normally although the receiver is inactive; the item counts and joins the
    // stack, where its inactive parents hide it.
    EXPECT_EQ(c.container->getItemCount(meat), 1);
    ASSERT_EQ(c.stack->ItemsList().size(), 1u);
    EXPECT_FALSE(m->gameObject()->ActiveInHierarchy());
    // Not back in its pool: a new model is another one.
    for (int i = 0; i < 4; ++i) EXPECT_NE(Model(meat), m);
    c.container->gameObject()->SetActive(true);
    // Showing the carrier is enough: the model itself was never switched off, so it appears
    // together with its parent.
    EXPECT_TRUE(m->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(c.container->GetItem(meat), m);
}

TEST_F(ContainerTest, ACopyOfALiveWorkerCountsInItsOwnInventory) {
    Carrier c = MakeCarrier("Worker", 3);
    Give(c, meat, 2);
    auto* copy = h.Rt().Instantiate(*c.container);
    h.Step();
    // A copy that shared the inventory would start with the original's two items, and every pick
    // by one would change the count of both.
    EXPECT_NE(copy->GetInventory(), c.container->GetInventory());
    EXPECT_EQ(copy->ItemCount(), 0);
    EXPECT_EQ(c.container->ItemCount(), 2);
}

TEST_F(ContainerTest, CountsRestoredBeforeStartShowUpOnTheStack) {
    auto* inv = MakeAsset<Inventory>("inventories/Carried");
    // The counts go in before the container exists, as after loading a save, so no pick has
    // created a model for them.
    inv->TryAdd(meat, 2);
    inv->TryAdd(bun, 1);
    engine::GameObject* g = h.Create("Player");
    g->SetActive(false);
    auto* c = g->AddComponent<Container>();
    auto* stack = h.Create("Stack", &g->transform())->AddComponent<CarrierPack_Stack>();
    c->Inventory = inv;
    c->defaultPack = engine::Ref<CarrierPack>(stack);
    c->capacity = MakeAsset<ScriptableInt>("values/Capacity");
    c->capacity->SetValue(5);
    // Activation comes last because the container needs its inventory, default pack and capacity
    // when it starts.
    g->SetActive(true);
    h.Step();
    // The stack has built one model for each stored item, and the total of 3 shows that doing so
    // did not add them to the inventory again.
    EXPECT_EQ(stack->CountOf(meat), 2);
    EXPECT_EQ(stack->CountOf(bun), 1);
    EXPECT_EQ(c->ItemCount(), 3);
}

}  // namespace
}  // namespace game::test
