// Stockpiles: the grid kind, the counting kind, the watchers and the
// worker-stand registry.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "game/items/hoarder_based_activator.h"
#include "game/items/inventory_max_notif.h"
#include "game/items/stockpile_starter.h"
#include "game/presentation/components/animation_player.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Hoarder : public ItemsTest {
protected:
    ItemHoarder_Actual* Grid(int capacity, bool reversePick = false) {
        auto* hoarder = MakeHoarder<ItemHoarder_Actual>(meat, capacity, {10.f, 0.f, 0.f});
        // Three cells to the right, two layers up and one row deep. All of this is set before
        // Activate, while the stockpile is still inactive.
        hoarder->cellsCount = {3, 2, 1};
        hoarder->size = {0.5f, 0.3f, 0.5f};
        hoarder->reversePick = reversePick;
        return Activate(hoarder);
    }
    // The grid works relative to its owner, so the stockpile's position is added to get a world
    // position to compare with the models.
    Vector3 Cell(ItemHoarder_Actual* hoarder, int i) {
        return hoarder->transform().Position() + hoarder->Space.GetPos(i);
    }
};

TEST_F(Hoarder, CountsModelsInTheAirAgainstItsCapacity) {
    auto* hoarder = Grid(3);
    int added = 0, tutorial = 0;
    hoarder->ItemAddEvent.Subscribe([&] { ++added; });
    hoarder->ItemTutorialAddEvent.Subscribe([&] { ++tutorial; });
    EXPECT_TRUE(hoarder->AddItem(Model(meat), true, 1.f));
    EXPECT_TRUE(hoarder->AddItem(Model(meat), true, 1.f));
    EXPECT_TRUE(hoarder->HasSpace());
    EXPECT_EQ(hoarder->ItemCount(), 2);
    ItemTransfer* third = Model(meat);
    EXPECT_TRUE(hoarder->AddItem(third, true, 1.f));
    ItemTransfer* fourth = Model(meat);
    EXPECT_FALSE(hoarder->AddItem(fourth, true, 1.f));
    EXPECT_FALSE(fourth->IsFlying()) << "a refused model stays with the caller";
    // This event fires when a model is accepted and so skips the refused fourth. ItemAddEvent
    // waits for the landing, which is why it is still at 0 below.
    EXPECT_EQ(tutorial, 3);
    EXPECT_EQ(added, 0);
    h.StepSeconds(kFlight + 0.05f);
    EXPECT_EQ(added, 3);
    // Each stands in its own cell, filled in order.
    EXPECT_LT(engine::math::Distance(third->position(), Cell(hoarder, 2)), 1e-5f);
    EXPECT_EQ(hoarder->FreeSpace(), 0);
    EXPECT_EQ(hoarder->TotalFreeSpace(), 0);
}

TEST_F(Hoarder, HandsOutTheNewestOrWithReversePickTheOldestAndAddressesCellsByCount) {
    // Both picking orders share one body, because only the model handed out differs, not the cell
    // that is used next.
    for (bool reverse : {false, true}) {
        auto* hoarder = Grid(6, reverse);
        std::vector<ItemTransfer*> models;
        for (int i = 0; i < 3; ++i) {
            models.push_back(Model(meat));
            // Added without a flight, so the model stands in its cell as soon as the call returns.
            hoarder->AddItem(models.back(), false, 1.f);
        }
        int used = 0;
        hoarder->ItemUseEvent.Subscribe([&] { ++used; });
        ItemTransfer* out = hoarder->GetItem();
        EXPECT_EQ(out, reverse ? models[0] : models[2]) << reverse;
        EXPECT_EQ(used, 1);
        // The others keep their places; the next lands in the cell of the count.
        ItemTransfer* next = Model(meat);
        // Two models remain, so the next goes to cell 2 in both modes. In reverse mode the free
        // cell is cell 0, but it is not looked for.
        hoarder->AddItem(next, false, 1.f);
        EXPECT_LT(engine::math::Distance(next->position(), Cell(hoarder, 2)), 1e-5f) << reverse;
        if (reverse) {
            EXPECT_LT(engine::math::Distance(models[1]->position(), Cell(hoarder, 1)), 1e-5f);
            EXPECT_LT(engine::math::Distance(models[2]->position(), Cell(hoarder, 2)), 1e-5f)
                << "two models share the last cell";
        }
        out->DeactivateObject();
    }
}

TEST_F(Hoarder, UseItemDiscardsTheNewestAndAnEmptyOneGivesNothing) {
    auto* hoarder = Grid(3);
    ItemTransfer* m = Model(meat);
    hoarder->AddItem(m, false, 1.f);
    hoarder->UseItem();
    EXPECT_EQ(hoarder->ItemCount(), 0);
    // Unlike GetItem, UseItem gives the model to nobody, so the stockpile has to put it away
    // itself.
    EXPECT_FALSE(m->gameObject()->ActiveSelf());
    hoarder->UseItem();
    EXPECT_EQ(hoarder->GetItem(), nullptr);
    EXPECT_FALSE(hoarder->HasItem(1));
}

TEST_F(Hoarder, DestroyedWhileAModelFliesToItTheModelGoesHomeUnannounced) {
    auto* hoarder = Grid(3);
    int added = 0;
    hoarder->ItemAddEvent.Subscribe([&] { ++added; });
    ItemTransfer* m = Model(meat, {0.f, 0.f, 0.f});
    hoarder->AddItem(m, true, 1.f);
    // Destroying it now catches the model on its way, before any landing could announce it.
    h.Step(5);
    h.Rt().Destroy(hoarder->gameObject());
    h.StepSeconds(kFlight);
    EXPECT_EQ(added, 0);
    EXPECT_FALSE(m->gameObject()->ActiveSelf());
    // The flight must have ended as well, or it would go on steering a model that is already back
    // in its pool.
    EXPECT_FALSE(m->IsFlying());
}

TEST_F(Hoarder, VirtualFillGraphicsShowOneAsSoonAsThereIsAnItemAndAllWhenFull) {
    auto* hoarder = MakeHoarder<ItemHoarder_Virtual>(meat, 10);
    std::vector<engine::GameObject*> graphics;
    for (int i = 0; i < 5; ++i) {
        // The graphics are created and listed before activation, so the stockpile can set their
        // first state, which is all hidden.
        graphics.push_back(h.Create("Fill", &hoarder->transform()));
        hoarder->fillGraphics.emplace_back(graphics.back());
    }
    Activate(hoarder);
    auto shown = [&] {
        int n = 0;
        for (auto* g : graphics) n += g->ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 0);
    struct Case {
        int count, shown;
    };
    int count = 0;
    // The expected numbers fit count * 5 / 10, rounded down, plus one, and at most 5. For 4 items
    // that is 2 + 1 = 3, for 9 it is 4 + 1 = 5, and for 10 the limit holds it at 5.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{4, 3}, Case{9, 5}, Case{10, 5}}) {
        while (count < c.count) {
            ASSERT_TRUE(hoarder->AddItem(Model(meat), false, 1.f));
            ++count;
        }
        EXPECT_EQ(shown(), c.shown) << c.count << " items";
    }
    // This kind keeps no models, but its capacity of 10 still refuses an eleventh item.
    EXPECT_FALSE(hoarder->AddItem(Model(meat), false, 1.f));
    ItemTransfer* out = hoarder->GetItem();
    ASSERT_NE(out, nullptr) << "a fresh model from the type's template";
    EXPECT_EQ(hoarder->ItemCount(), 9);
    // Nine items give 4 + 1 = 5, so the first one taken from a full stockpile changes nothing to
    // see.
    EXPECT_EQ(shown(), 5);
}

TEST_F(Hoarder, VirtualLandingPointsLieInTheRingAroundTheCollectPoint) {
    auto* hoarder = MakeHoarder<ItemHoarder_Virtual>(meat, 10, {2.f, 0.f, 3.f});
    hoarder->collectRadius = 2.f;
    hoarder->collectPosLocal = {0.f, 0.5f, 1.f};
    Activate(hoarder);
    // The stockpile's position (2, 0, 3) plus the local collect point (0, 0.5, 1).
    Vector3 centre(2.f, 0.5f, 4.f);
    for (int i = 0; i < 200; ++i) {
        float d = engine::math::Distance(hoarder->GetPos(), centre);
        // The points are random, so many are drawn. None may come nearer than 1, which keeps the
        // middle free, or go beyond the radius of 2.
        EXPECT_GE(d, 1.f - 1e-4f);
        EXPECT_LE(d, 2.f + 1e-4f);
    }
}

TEST_F(Hoarder, VirtualAdditionInFlightCountsAtOnceAndHidesTheModelOnArrival) {
    auto* hoarder = Activate(MakeHoarder<ItemHoarder_Virtual>(meat, 2));
    ItemTransfer* m = Model(meat);
    EXPECT_TRUE(hoarder->AddItem(m, true, 1.f));
    EXPECT_EQ(hoarder->ItemCount(), 1);
    EXPECT_TRUE(m->IsFlying());
    h.StepSeconds(kFlight + 0.05f);
    EXPECT_FALSE(m->gameObject()->ActiveSelf());
    // The item was counted when it was accepted, so the arrival must not count it a second time.
    EXPECT_EQ(hoarder->ItemCount(), 1);
}

TEST_F(Hoarder, InitiateJoinsTheWorkersListOfItsKind) {
    ItemType* fries = MakeType("Fries", 0.3f);
    auto* factory = MakeHoarder<ItemHoarder_Actual>(meat, 5);
    factory->type = HoarderType::Factory;
    auto* shelf = MakeHoarder<ItemHoarder_Actual>(bun, 5);
    shelf->type = HoarderType::Shelf;
    auto* provider = MakeHoarder<ItemHoarder_Virtual>(fries, 5);
    provider->type = HoarderType::Provider;
    auto* secondProvider = MakeHoarder<ItemHoarder_Actual>(fries, 5);
    // Same item type as the stockpile above, so the two compete for one place in the provider map.
    secondProvider->type = HoarderType::Provider;
    auto* ignored = MakeHoarder<ItemHoarder_Actual>(meat, 5);
    ignored->ignoreWorker = true;
    // The order matters: provider has to register before secondProvider for the last check to
    // hold. The ignored one goes through Initiate too, and the list sizes of 1 show that it joined
    // nothing.
    for (ItemHoarder* x : std::vector<ItemHoarder*>{factory, shelf, provider, secondProvider, ignored}) {
        Activate(x);
        x->Initiate();
    }
    ASSERT_EQ(AITaskData::ActiveFactories().size(), 1u);
    // The registry holds stands through their interface, so the stockpile is cast to the same type
    // before the pointers are compared.
    EXPECT_EQ(AITaskData::ActiveFactories()[0].get(), static_cast<IWorkerStand*>(factory));
    ASSERT_EQ(AITaskData::ActiveShelves().size(), 1u);
    EXPECT_EQ(AITaskData::ActiveShelves()[0].get(), static_cast<IWorkerStand*>(shelf));
    EXPECT_EQ(AITaskData::materialProviders().at(fries).get(), static_cast<IWorkerStand*>(provider))
        << "the first provider of a type stays";
}

TEST_F(Hoarder, WorkerStandIsAtTheOffsetOnTheGroundForTheCountingKindOnly) {
    auto* grid = MakeHoarder<ItemHoarder_Actual>(meat, 5, {1.f, 2.f, 3.f});
    grid->workerLocalPos = {0.f, 0.5f, -1.f};
    auto* count = MakeHoarder<ItemHoarder_Virtual>(meat, 5, {1.f, 2.f, 3.f});
    count->workerLocalPos = {0.f, 0.5f, -1.f};
    Activate(grid);
    Activate(count);
    // The grid kind keeps the full offset: 2 + 0.5 = 2.5 high and 3 - 1 = 2 along z. The counting
    // kind puts the height at 0.
    EXPECT_EQ(grid->Stands(), (std::vector<Vector3>{{1.f, 2.5f, 2.f}}));
    EXPECT_EQ(count->Stands(), (std::vector<Vector3>{{1.f, 0.f, 2.f}}));
}

TEST_F(Hoarder, ActivatorShowsItsTargetOnlyWhileTheStockpileHoldsSomething) {
    auto* hoarder = MakeHoarder<ItemHoarder_Actual>(meat, 3);
    engine::GameObject* sign = h.Create("Sign");
    auto* activator = hoarder->gameObject()->AddComponent<HoarderBasedActivator>();
    activator->target = engine::Ref<engine::GameObject>(sign);
    Activate(hoarder);
    // The stockpile is empty, yet the sign stays on: the activator reacts to changes and does not
    // set a state at the start.
    EXPECT_TRUE(sign->ActiveSelf()) << "nothing happens before the first change";
    hoarder->AddItem(Model(meat), false, 1.f);
    EXPECT_TRUE(sign->ActiveSelf());
    hoarder->GetItem()->DeactivateObject();
    EXPECT_FALSE(sign->ActiveSelf());
}

TEST_F(Hoarder, InventoryFullNoticePlaysTheMatchingAnimationAtCreationAndNudgesOnRefusal) {
    for (bool full : {true, false}) {
        // Each round gets an asset name of its own, so the second does not start with the counts
        // of the first.
        auto* inv = MakeAsset<Inventory>(full ? "inventories/Full" : "inventories/Roomy");
        inv->SetCapacity(2);
        inv->TryAdd(meat, full ? 2 : 1);
        engine::GameObject* icon = h.Create("Icon");
        // The icon starts in the opposite state, so in both rounds the notice has to change it for
        // the check to pass.
        icon->SetActive(!full);
        auto* anim = icon->AddComponent<AnimationPlayer>();
        engine::GameObject* g = h.Create("Notice");
        g->SetActive(false);
        auto* notice = g->AddComponent<InventoryMaxNotif>();
        notice->target = inv;
        notice->anim = engine::Ref<AnimationPlayer>(anim);
        g->SetActive(true);
        EXPECT_EQ(notice->IsMaxed(), full);
        EXPECT_EQ(anim->ActivationTarget, full);
        EXPECT_EQ(anim->IsActive(), full) << "without a close clip it hides at once";
        if (!full) {
            // The second item reaches the capacity of 2, and this accepted add alone brings the
            // icon up.
            inv->TryAdd(meat, 1);
            EXPECT_TRUE(anim->IsActive());
            // Hidden by hand first, as otherwise the icon would still be showing and the effect of
            // the refusal could not be told apart.
            anim->ForceDeactive();
            inv->TryAdd(meat, 1);  // refused
            EXPECT_TRUE(anim->IsActive()) << "the nudge shows it again";
        }
    }
}

TEST_F(Hoarder, StockpileStarterFillsTheGridUpToItsCapacity) {
    auto* hoarder = MakeHoarder<ItemHoarder_Actual>(meat, 4);
    hoarder->gameObject()->AddComponent<StockpileStarter>()->count = 6;
    Activate(hoarder);
    // The starter does its filling during the first step, not on activation.
    h.Step();
    ASSERT_EQ(hoarder->ItemCount(), 4);
    // Four of the six fit. The last of them stands in cell 3, so the starting items fill the cells
    // in the usual order.
    EXPECT_LT(engine::math::Distance(hoarder->Items()[3]->position(), Cell(hoarder, 3)), 1e-5f);
}

}  // namespace
}  // namespace game::test
