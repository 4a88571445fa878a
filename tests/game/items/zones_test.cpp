// The zones that move items between carried stacks and stockpiles, and the
// timed interaction zone.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "engine/platform/vibration.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"
#include "game/items/interact_zone_timed.h"
#include "game/items/item_shelf.h"
#include "game/player/player_controller.h"
#include "game/ui/settings.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// Runs the zones against a real grid stockpile, mostly by calling Enter and Exit directly and then
// stepping time. A filler moves items from a container to the stockpile and an emptier moves them
// the other way; each serves one container while another can wait in its queue. An item is counted
// on its new side as soon as it is taken, while its model may still be flying for kFlight seconds,
// so tests that look at models wait longer than those that count. The timed zone has a fixture of
// its own, which drives a timer by who is inside, and the last test covers a shelf that unlocks
// its stockpile.
class Zones : public ItemsTest {
protected:
    // A grid stockpile with a zone of kind Z on it, trigger box 2 x 2 x 2.
    template <class Z>
    Z* Station(ItemType* type, int capacity, int stock = 0, Vector3 pos = {5.f, 0.f, 0.f}) {
        // MakeHoarder leaves the object inactive, so the grid, the trigger box and the zone are
        // all in place before Activate switches them on together. Stock goes in only after that.
        auto* hoarder = MakeHoarder<ItemHoarder_Actual>(type, capacity, pos);
        hoarder->cellsCount = {3, 4, 2};
        auto* box = hoarder->gameObject()->AddComponent<engine::BoxCollider>(Vector3(2.f));
        box->isTrigger = true;
        // Raised by 1, the box spans 0 to 2 above the stockpile's own position.
        box->center = {0.f, 1.f, 0.f};
        Z* zone = hoarder->gameObject()->template AddComponent<Z>();
        Activate(hoarder);
        for (int i = 0; i < stock; ++i) hoarder->AddItem(Model(type), false, 1.f);
        // A further call replaces this pointer, so tests that build several stations count only
        // the latest.
        stockpile = hoarder;
        return zone;
    }
    ItemHoarder_Actual* stockpile = nullptr;
};

TEST_F(Zones, FillerMovesOneItemAtOnceThenOneEachIntervalUntilTheContainerLeaves) {
    auto* filler = Station<HoarderFiller>(meat, 10);
    // Despite its name this is the wait between two items in seconds, not items per second.
    filler->fillRate = 0.2f;
    Carrier c = MakeCarrier("Player", 10);
    Give(c, meat, 5);
    filler->Enter(c.container);
    EXPECT_EQ(c.container->getItemCount(meat), 4) << "the first at once";
    EXPECT_EQ(stockpile->ItemCount(), 1);
    // With the first item gone at entry, beats at about 0.2 and 0.4 s move two more: 5 - 3 = 2 are
    // left.
    h.StepSeconds(0.5f);
    filler->Exit(c.container);
    EXPECT_EQ(c.container->getItemCount(meat), 2);
    h.StepSeconds(1.f);
    EXPECT_EQ(c.container->getItemCount(meat), 2);
    EXPECT_EQ(stockpile->ItemCount(), 3);
}

TEST_F(Zones, FillerTakesTheFifthItemPointEightSecondsAfterTheFirst) {
    auto* filler = Station<HoarderFiller>(meat, 10);
    filler->fillRate = 0.2f;
    Carrier c = MakeCarrier("Player", 10);
    Give(c, meat, 5);
    filler->Enter(c.container);
    float t = 0.f;
    // The first item leaves at entry, so the other four take 4 * 0.2 = 0.8 s. The 2 s limit ends
    // the loop if the flow stalls.
    while (c.container->getItemCount(meat) > 0 && t < 2.f) {
        h.Step();
        t += engine::test::Harness::kFrameTime;
    }
    // Whole frames: each wait ends on the first frame past 0.2 s.
    EXPECT_GE(t, 0.8f - 1e-4f);
    EXPECT_LE(t, 0.8f + 4 * engine::test::Harness::kFrameTime);
}

TEST_F(Zones, FillerTakesOnlyTheStockpilesTypeAndStopsWhenItIsFull) {
    auto* filler = Station<HoarderFiller>(meat, 2);
    Carrier c = MakeCarrier("Player", 10);
    // The buns are given first, so the filler has to pass over them to reach the meat. With room
    // for 2 of the 3 meat, one stays behind.
    Give(c, bun, 3);
    Give(c, meat, 3);
    filler->Enter(c.container);
    h.StepSeconds(2.f);
    EXPECT_EQ(c.container->getItemCount(bun), 3);
    EXPECT_EQ(c.container->getItemCount(meat), 1);
    EXPECT_EQ(stockpile->ItemCount(), 2);
    EXPECT_EQ(filler->Serving(), c.container) << "a full stockpile skips beats, the flow runs on";
}

TEST_F(Zones, EmptierServesASecondContainerWhenTheFirstLeavesAndForgetsOneThatLeftTheQueue) {
    struct Case {
        const char* name;
        bool firstLeaves;  // else the queued one leaves first
    };
    for (Case k : {Case{"first leaves", true}, Case{"queued leaves", false}}) {
        auto* emptier = Station<HoarderEmptier>(meat, 20, 20);
        emptier->emptyRate = 0.2f;
        // MakeCarrier names the capacity asset after the carrier, so the case name keeps the two
        // rounds' assets apart.
        Carrier a = MakeCarrier(std::string("A ") + k.name, 10);
        Carrier b = MakeCarrier(std::string("B ") + k.name, 10);
        emptier->Enter(a.container);
        emptier->Enter(b.container);
        EXPECT_EQ(emptier->InQueue(), b.container) << k.name;
        EXPECT_EQ(b.container->ItemCount(), 0) << k.name;
        h.StepSeconds(0.3f);
        if (k.firstLeaves) {
            // No frame is stepped between this call and the checks, so the handover has to happen
            // inside Exit.
            emptier->Exit(a.container);
            EXPECT_EQ(b.container->ItemCount(), 1) << "served at once";
            EXPECT_EQ(emptier->Serving(), b.container);
        } else {
            emptier->Exit(b.container);
            int before = a.container->ItemCount();
            // The first container got items at 0 and about 0.2 s. The next is due near 0.4 s,
            // which this wait, ending at 0.55 s, covers.
            h.StepSeconds(0.25f);
            EXPECT_GT(a.container->ItemCount(), before) << "the first is still served";
            EXPECT_EQ(emptier->InQueue(), nullptr);
        }
        // Items only change sides: whoever left, the two carriers and the stockpile still hold the
        // 20 it began with.
        EXPECT_EQ(a.container->ItemCount() + b.container->ItemCount() + stockpile->ItemCount(), 20) << k.name;
    }
}

TEST_F(Zones, EveryoneWaitingIsServedInTurnThoughOthersCameLater) {
    // A busser waiting at the sink behind the player, and the player's pass-by
    // partner coming in after it: the busser stands still and never enters again.
    auto* filler = Station<HoarderFiller>(meat, 30);
    filler->fillRate = 0.1f;
    Carrier player = MakeCarrier("Player", 10);
    Carrier busser = MakeCarrier("Busser", 10);
    Carrier passer = MakeCarrier("Passer", 10);
    Give(player, meat, 2);
    Give(busser, meat, 3);
    Give(passer, meat, 2);
    filler->Enter(player.container);
    filler->Enter(busser.container);
    filler->Enter(passer.container);
    filler->Enter(busser.container);  // counted once
    EXPECT_EQ(filler->InQueue(), busser.container);
    // Each one emptied hands the turn on while it still stands there.
    float busserDone = -1.f, passerStarted = -1.f;
    for (float t = 0.f; t < 1.5f; t += h.kFrameTime) {
        h.Step();
        if (busserDone < 0.f && busser.container->getItemCount(meat) == 0) busserDone = t;
        if (passerStarted < 0.f && passer.container->getItemCount(meat) < 2) passerStarted = t;
    }
    ASSERT_GE(busserDone, 0.f);
    EXPECT_GE(passerStarted, busserDone) << "the busser's turn came first";
    EXPECT_EQ(passer.container->getItemCount(meat), 0);
    EXPECT_EQ(player.container->getItemCount(meat), 0);
    EXPECT_EQ(stockpile->ItemCount(), 7);
}

TEST_F(Zones, EmptierRunsOnWhileTheStockpileIsEmptyAndServesItsPlayerOnlyWhenAsked) {
    auto* emptier = Station<HoarderEmptier>(meat, 5, 0);
    emptier->playerOnly = true;
    Carrier worker = MakeCarrier("Worker", 5);
    Carrier player = MakeCarrier("Player", 5);
    // Apart from the name, this flag is the only difference in set-up between the two carriers.
    player.container->IsPickupAllowed = true;
    emptier->Enter(worker.container);
    EXPECT_EQ(emptier->Serving(), nullptr) << "a worker is not served";
    emptier->Enter(player.container);
    // Several beats pass with nothing to take. The item added afterwards must reach the player
    // without a new Enter, which shows that the flow was still running.
    h.StepSeconds(0.5f);
    EXPECT_EQ(emptier->Serving(), player.container);
    stockpile->AddItem(Model(meat), false, 1.f);
    h.StepSeconds(0.25f);
    EXPECT_EQ(player.container->getItemCount(meat), 1);
    h.StepSeconds(kFlight);
    EXPECT_EQ(player.stack->ItemsList().size(), 1u) << "flown onto the stack";
}

TEST_F(Zones, AServedContainerDestroyedInTheZoneHandsItsTurnOn) {
    auto* emptier = Station<HoarderEmptier>(meat, 10, 10);
    Carrier a = MakeCarrier("Goner", 5);
    Carrier b = MakeCarrier("Next", 5);
    emptier->Enter(a.container);
    emptier->Enter(b.container);
    // Exit is not called for the destroyed container, so the zone has to notice by itself that it
    // is gone and pass the turn on.
    h.Rt().Destroy(a.container->gameObject());
    h.StepSeconds(0.3f);
    EXPECT_EQ(emptier->Serving(), b.container);
    EXPECT_GE(b.container->ItemCount(), 1);
}

TEST_F(Zones, EmptierWithoutAStockpileSwitchesItselfOff) {
    engine::GameObject* g = h.Create("Bare");
    auto* emptier = g->AddComponent<HoarderEmptier>();
    // Checked without stepping a frame: the missing stockpile must show as soon as the component
    // has been added.
    EXPECT_FALSE(emptier->IsEnabled());
}

TEST_F(Zones, StopWhenEmptyEndsTheFlowAndServesTheQueuedContainerAtOnce) {
    auto* filler = Station<HoarderFiller>(meat, 10);
    filler->stopWhenEmpty = true;
    filler->fillRate = 0.2f;
    Carrier a = MakeCarrier("A", 10);
    Carrier b = MakeCarrier("B", 10);
    Give(a, meat, 1);
    Give(b, meat, 3);
    filler->Enter(a.container);
    filler->Enter(b.container);
    EXPECT_EQ(a.container->ItemCount(), 0);
    h.StepSeconds(0.25f);  // a's next beat finds it empty and hands over
    EXPECT_EQ(filler->Serving(), b.container);
    // The handover near 0.2 s takes one of b's three items at once, with no further wait.
    EXPECT_EQ(b.container->ItemCount(), 2);
    // The emptied one walking out later must not cut b's flow short.
    filler->Exit(a.container);
    // b's remaining two items are due near 0.4 and 0.6 s, and this wait ends at 0.7 s.
    h.StepSeconds(0.45f);
    EXPECT_EQ(b.container->ItemCount(), 0);
}

TEST_F(Zones, OneServedThatCanMoveNothingHandsItsTurnToOneWaiting) {
    for (bool filling : {true, false}) {
        SCOPED_TRACE(filling ? "filler: nothing to give" : "emptier: no room to take");
        HoarderZone* zone = filling ? static_cast<HoarderZone*>(Station<HoarderFiller>(meat, 10))
                                    : static_cast<HoarderZone*>(Station<HoarderEmptier>(meat, 10, 10));
        const std::string tag = filling ? " filling" : " emptying";
        Carrier idle = MakeCarrier("Resting" + tag, 2);
        Carrier next = MakeCarrier("Next" + tag, 4);
        if (filling) Give(next, meat, 3);
        else Give(idle, meat, 2);  // full hands
        zone->Enter(idle.container);
        h.StepSeconds(0.5f);
        EXPECT_EQ(zone->Serving(), idle.container) << "alone, it keeps its turn";
        zone->Enter(next.container);
        h.StepSeconds(1.5f);
        EXPECT_EQ(zone->Serving(), next.container);
        EXPECT_EQ(next.container->getItemCount(meat), filling ? 0 : 4);
        EXPECT_EQ(idle.container->getItemCount(meat), filling ? 0 : 2);
    }
}

TEST_F(Zones, AContainerWalkingIntoTheTriggerFillsTheGrid) {
    auto* filler = Station<HoarderFiller>(meat, 10, 0, {5.f, 0.f, 0.f});
    filler->fillRate = 0.1f;
    Carrier c = MakeCarrier("Player", 10, {0.f, 0.5f, 0.f});
    Give(c, meat, 4);
    // Thirty moves of 0.2 take the carrier from x = 0 to 6. The box spans 4 to 6, so the carrier's
    // sphere of radius 0.4 still overlaps it at the end, and the flow goes on during the wait.
    for (int i = 0; i < 30; ++i) {
        c.container->transform().Translate({0.2f, 0.f, 0.f}, engine::Space::World);
        h.Step();
    }
    h.StepSeconds(1.f);
    EXPECT_EQ(c.container->ItemCount(), 0);
    ASSERT_EQ(stockpile->ItemCount(), 4);
    h.StepSeconds(kFlight);
    // GetPos gives a cell relative to the stockpile, so the stockpile's position is added before
    // comparing. Model i must lie in cell i, which also checks the filling order.
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(engine::math::Distance(stockpile->Items()[i]->position(),
                                         stockpile->transform().Position() + stockpile->Space.GetPos(i)),
                  1e-4f);
    // Walking away stops the flow.
    c.container->transform().SetPosition({-5.f, 0.5f, 0.f});
    // Setting the position does not call Exit; the physics steps have to find that the overlap
    // ended.
    h.Step(3);
    EXPECT_EQ(filler->Serving(), nullptr);
}

// Fixture for the timed zone: its timer runs up while a container is inside, drains after it has
// left, and fires OnTimerFinish on reaching OpenDuration, here 3 s.
class TimedZone : public ItemsTest {
protected:
    TimedZone() {
        engine::GameObject* g = h.Create("Zone");
        // Switched off until the collider and the duration are set, so the zone does not wake up
        // half configured. The carrier starts at x = 10, well outside the box.
        g->SetActive(false);
        auto* box = g->AddComponent<engine::BoxCollider>(Vector3(2.f));
        box->isTrigger = true;
        zone = g->AddComponent<InteractZone_timed>();
        zone->col = engine::Ref<engine::Collider>(box);
        zone->OpenDuration = 3.f;
        g->SetActive(true);
        carrier = MakeCarrier("Player", 5, {10.f, 0.f, 0.f});
        auto* counter = g->AddComponent<FinishCounter>();
        zone->OnTimerFinish.Add(counter, "Count");
        // Points into the counter component, so it is valid only as long as the zone's object
        // exists.
        finishes = &counter->count;
    }
    struct FinishCounter : engine::Component {
        int count = 0;
        void Count() { ++count; }
        // Callback lists refer to a method by name, so "Count" has to be entered in the operation
        // table to be callable.
        static void Operations(engine::OperationTable& ops) { ops.Add("Count", &FinishCounter::Count); }
    };
    // Rounds to whole frames of 0.02 s, because a float quotient just under 100 would otherwise be
    // cut to 99. For example, 1.98 s gives 99 frames.
    void Seconds(float s) { h.Rt().RunFrames(int(std::lround(s / 0.02f)), 0.02f); }

    InteractZone_timed* zone = nullptr;
    Carrier carrier{};
    int* finishes = nullptr;
};

TEST_F(TimedZone, DrainsAfterTheContainerLeavesAndCompletesFromWhereItWas) {
    zone->OnContainerEnter(*carrier.container);
    EXPECT_EQ(zone->Catcher(), carrier.container);
    Seconds(2.f);
    EXPECT_NEAR(zone->FillTimer(), 2.f, 1e-3f);
    zone->OnContainerExit(*carrier.container);
    Seconds(1.f);
    EXPECT_NEAR(zone->FillTimer(), 1.f, 1e-3f);
    zone->OnContainerEnter(*carrier.container);
    // Two seconds in and one out leave the timer at 1. Another 1.98 s brings it to 2.98, just
    // short of 3, and the next 0.04 s crosses it.
    Seconds(1.98f);
    EXPECT_EQ(*finishes, 0);
    Seconds(0.04f);
    EXPECT_EQ(*finishes, 1) << "re-entered after 1 s of draining: complete 2 s later";
    EXPECT_EQ(zone->TimeScale(), 0) << "without refill it stops";
    // The container is still inside and this is longer than OpenDuration, so a timer that had
    // restarted would fire again.
    Seconds(4.f);
    EXPECT_EQ(*finishes, 1);
}

TEST_F(TimedZone, LeftAloneItDrainsToZeroAndStaysThere) {
    zone->OnContainerEnter(*carrier.container);
    Seconds(2.f);
    zone->OnContainerExit(*carrier.container);
    Seconds(2.f);
    EXPECT_NEAR(zone->FillTimer(), 0.f, 1e-4f);
    // The timer is already at zero here; one more second shows that draining does not take it
    // below.
    Seconds(1.f);
    EXPECT_NEAR(zone->FillTimer(), 0.f, 1e-4f);
    EXPECT_EQ(*finishes, 0);
}

TEST_F(TimedZone, RefillFiresEveryOpenDurationWhileOccupiedAndDeactivationResets) {
    zone->refill = true;
    zone->OnContainerEnter(*carrier.container);
    // Completions come near 3, 6 and 9 s; the extra 0.1 s leaves room for rounding in the summed
    // frame times.
    Seconds(9.1f);
    EXPECT_EQ(*finishes, 3);
    zone->Activate(false);
    EXPECT_EQ(zone->TimeScale(), 0);
    // Compared exactly, since deactivation resets the timer and does not let it drain.
    EXPECT_EQ(zone->FillTimer(), 0.f);
    EXPECT_FALSE(zone->IsActive());
}

TEST_F(TimedZone, EnteringThroughTheTriggerMarksThePlayerAndTheInteractingObject) {
    // The zone sits at the origin, so this puts the carrier in its box and leaves the entry to the
    // physics steps instead of a direct call.
    carrier.container->transform().SetPosition({0.f, 0.f, 0.f});
    h.Step(2);
    EXPECT_EQ(zone->TimeScale(), 1);
    EXPECT_EQ(zone->InteractObject(), &carrier.container->transform());
    EXPECT_FALSE(zone->IsPlayer()) << "no player controller on this carrier";
}

// Keeps each container it is handed in order, repeats included, so a test can check both who was
// passed and how often.
struct Greeter : engine::Component {
    std::vector<Container*> seen;
    void Greet(Container* c) { seen.push_back(c); }
    static void Operations(engine::OperationTable& ops) { ops.Add("Greet", &Greeter::Greet); }
};

TEST_F(TimedZone, CallbackListsGetTheContainerThatEnteredStayedOrLeft) {
    auto* greeter = h.Create("Greeter")->AddComponent<Greeter>();
    zone->TriggerEnter.Add(greeter, "Greet");
    zone->TriggerExit.Add(greeter, "Greet");
    carrier.container->transform().SetPosition({0.f, 0.f, 0.f});
    h.Step(3);
    carrier.container->transform().SetPosition({10.f, 0.f, 0.f});
    h.Step(3);
    // One entry for coming in and one for leaving: the three steps spent inside must not add more.
    EXPECT_EQ(greeter->seen, (std::vector<Container*>{carrier.container, carrier.container}));
}

TEST_F(TimedZone, OnlyThePlayerEnteringTicksThePhoneAndOnlyWithVibrationOn) {
    zone->vibrate = true;
    Carrier player = MakeCarrier("Walker", 5, {10.f, 0.f, 5.f});
    player.container->gameObject()->AddComponent<PlayerController>();
    struct Case {
        Container* who;
        bool on;
        int ticks;
    };
    // `carrier` has no player controller: a worker at its desk.
    for (const Case& c : {Case{player.container, true, 1}, Case{player.container, false, 0},
                          Case{carrier.container, true, 0}}) {
        Setting::isVibrationOn = c.on;
        int before = engine::Vibration::RequestCount();
        zone->OnContainerEnter(*c.who);
        EXPECT_EQ(engine::Vibration::RequestCount() - before, c.ticks) << c.who->gameObject()->Name() << " " << c.on;
    }
}

TEST_F(Zones, ShelfUnlockRegistersItsStockpileAndRelaysEachAdditionOnce) {
    engine::GameObject* g = h.Create("Shelf");
    auto* shelf = g->AddComponent<ItemShelf>();
    engine::GameObject* content = h.Create("Content", &g->transform());
    content->SetActive(false);
    shelf->content = engine::Ref<engine::GameObject>(content);
    auto* hoarder = MakeHoarder<ItemHoarder_Actual>(bun, 4);
    hoarder->type = HoarderType::Shelf;
    hoarder->transform().SetParent(&content->transform());
    // The stockpile is switched on under a parent that is still off, so it is ready for the moment
    // when Unlock activates the content.
    Activate(hoarder);
    int updates = 0;
    shelf->ShelfUpdateEvent.Subscribe([&] { ++updates; });
    shelf->Unlock(false);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FALSE(shelf->hasItem());
    shelf->Unlock(true);
    // A second unlocking call on purpose: if both subscribed to the stockpile, the single AddItem
    // below would raise updates to 2.
    shelf->JustUnlocked();
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_EQ(shelf->Type(), bun);
    hoarder->AddItem(Model(bun), false, 1.f);
    EXPECT_EQ(updates, 1) << "a second unlock does not subscribe twice";
    EXPECT_TRUE(shelf->hasItem());
    ASSERT_FALSE(AITaskData::ActiveShelves().empty());
    // The list holds stands by their interface, so the hoarder is cast to that base for the
    // comparison.
    EXPECT_EQ(AITaskData::ActiveShelves()[0].get(), static_cast<IWorkerStand*>(hoarder));
    EXPECT_NE(shelf->GetItem(), nullptr);
}

}  // namespace
}  // namespace game::test
