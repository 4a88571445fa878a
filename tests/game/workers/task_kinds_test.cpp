// The task kinds working real stockpiles through their zones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/math/vector_ops.h"
#include "game/customers/reception.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "game/workers/ai_task_dispence_item.h"
#include "game/workers/ai_task_empty_hand.h"
#include "game/workers/ai_task_fill_hoarder.h"
#include "game/workers/ai_task_get_item.h"
#include "game/workers/ai_task_pick_waste.h"
#include "game/workers/ai_task_reception.h"
#include "game/workers/ai_task_target_check.h"
#include "tests/game/workers/workers_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class TaskKindsTest : public test::WorkersTest {
protected:
    // TargetCheck, EmptyHand, FillHoarder, GetItem: a runner (Factory) or a waiter (Shelf).
    AITaskManager* Runner(HoarderType kind, int capacity = 4, float maxStand = 5.f) {
        return WorkerTemplate(kind == HoarderType::Factory ? "Runner" : "Waiter", capacity,
                              [&](engine::GameObject* g, AITaskManager* m) {
                                  AddTask<AITask_TargetCheck>(g, m)->targetHoarder = kind;
                                  AddTask<AITask_EmptyHand>(g, m);
                                  auto* fill = AddTask<AITask_FillHoarder>(g, m);
                                  fill->speedMultiplier = 1.2f;
                                  fill->maxStandDuration = maxStand;
                                  AddTask<AITask_GetItem>(g, m);
                              });
    }
    AITaskManager* Busser(int capacity) {
        return WorkerTemplate("Busser", capacity, [&](engine::GameObject* g, AITaskManager* m) {
            AddTask<AITask_PickWaste>(g, m);
            AddTask<AITask_DispenceItem>(g, m);
        });
    }
    template <class T>
    T* TaskOf(AITaskManager* w) {
        return w->GetComponent<T>();
    }
    static const char* Current(AITaskManager* w) {
        AITask* t = w->CurrentTask();
        return t ? t->ClassInfo().name.c_str() : "";
    }
};

TEST_F(TaskKindsTest, ARunnerKeepsAFactoryFedFromItsProvider) {
    ItemHoarder_Actual* dock = Stand<HoarderEmptier>(meat, HoarderType::Provider, 30, {-8, 0, 0}, 30);
    ItemHoarder_Actual* grill = Stand<HoarderFiller>(meat, HoarderType::Factory, 8, {8, 0, 4});
    AITaskManager* w = Hire(Runner(HoarderType::Factory), {0, 0, -6});
    h.StepSeconds(1.f);
    EXPECT_EQ(w->AIdata()->TargetFactory.get(), grill);
    EXPECT_STREQ(Current(w), "AITask_GetItem");
    StepUntil([&] { return grill->ItemCount() == 8; }, 40.f);
    EXPECT_EQ(grill->ItemCount(), 8) << "two loads of four";
    EXPECT_EQ(dock->ItemCount(), 22);
    // The grill is full: the runner waits for room at its rest position.
    h.StepSeconds(8.f);
    EXPECT_EQ(w->AIdata()->TargetFactory.get(), nullptr);
    EXPECT_STREQ(Current(w), "AITask_TargetCheck");
    EXPECT_LT(Flat(w->transform().Position(), {0, 0, -6}), 0.5f);
    EXPECT_EQ(w->container()->ItemCount(), 0);
}

TEST_F(TaskKindsTest, TwoWaitersShareOneShelfAndTheCarryFilterTakesOnlyItsType) {
    Stand<HoarderEmptier>(burger, HoarderType::Provider, 40, {-8, 0, 0}, 40);
    Stand<HoarderEmptier>(meat, HoarderType::Provider, 40, {-8, 0, 3}, 40);  // passed on the way: not taken
    ItemHoarder_Actual* shelf = Stand<HoarderFiller>(burger, HoarderType::Shelf, 16, {8, 0, 0});
    AITaskManager* templ = Runner(HoarderType::Shelf);
    AITaskManager* a = Hire(templ, {0, 0, -4});
    AITaskManager* b = Hire(templ, {0, 0, 4});
    h.StepSeconds(1.f);
    EXPECT_EQ(a->AIdata()->TargetFactory.get(), shelf);
    EXPECT_EQ(b->AIdata()->TargetFactory.get(), shelf);
    StepUntil([&] { return shelf->ItemCount() == 16; }, 40.f);
    EXPECT_EQ(shelf->ItemCount(), 16);
    EXPECT_EQ(a->container()->getItemCount(meat) + b->container()->getItemCount(meat), 0);
}

TEST_F(TaskKindsTest, ARunnerAtAStandThatTakesNothingGivesUpAfterMaxStandDuration) {
    // A stand with room but no zone: nothing ever takes the load.
    auto* stuck = MakeHoarder<ItemHoarder_Actual>(meat, 10, {6, 0, 0});
    stuck->cellsCount = {4, 4, 4};
    Activate(stuck)->Initiate();
    Stand<HoarderEmptier>(meat, HoarderType::Provider, 30, {-6, 0, 0}, 30);
    AITaskManager* w = Hire(Runner(HoarderType::Factory, 4, 3.f), {0, 0, 0});
    auto* fill = TaskOf<AITask_FillHoarder>(w);
    StepUntil([&] { return fill->reached(); }, 20.f);
    ASSERT_TRUE(fill->reached());
    EXPECT_EQ(w->container()->getItemCount(meat), 4);
    const float waited = StepUntil([&] { return !fill->hasStarted(); }, 10.f);
    EXPECT_NEAR(waited, 3.f, 0.1f) << "the timer starts on arrival";
}

TEST_F(TaskKindsTest, APartLoadGoesOnOnceItsProviderStopsGivingAndAFullOneStillWaitsForNothing) {
    // Two pies and an oven that has stopped: the waiter must not stand there for good.
    ItemHoarder_Actual* oven = Stand<HoarderEmptier>(burger, HoarderType::Provider, 8, {-8, 0, 0}, 2);
    ItemHoarder_Actual* shelf = Stand<HoarderFiller>(burger, HoarderType::Shelf, 8, {8, 0, 0});
    AITaskManager* w = Hire(Runner(HoarderType::Shelf), {0, 0, 0});
    StepUntil([&] { return w->container()->getItemCount(burger) == 2; }, 20.f);
    ASSERT_EQ(oven->ItemCount(), 0);
    h.StepSeconds(AITask_GetItem::kPartialLoadPatience - 1.f);
    EXPECT_STREQ(Current(w), "AITask_GetItem") << "a short gap is waited out";
    StepUntil([&] { return shelf->ItemCount() == 2; }, 20.f);
    EXPECT_EQ(shelf->ItemCount(), 2);
    EXPECT_EQ(w->container()->ItemCount(), 0);
    h.Step(2);
    // The next round starts from nothing again: the flag went with the delivery.
    EXPECT_FALSE(w->AIdata()->DeliverPartialLoad.Get());

    // A provider that keeps giving within the patience fills the load first.
    for (int i = 0; i < 3; ++i) oven->AddItem(Model(burger, {-8, 0, 0}), false, 1.f);
    StepUntil([&] { return w->container()->getItemCount(burger) == 3; }, 20.f);
    h.StepSeconds(2.f);
    oven->AddItem(Model(burger, {-8, 0, 0}), false, 1.f);
    StepUntil([&] { return shelf->ItemCount() == 6; }, 20.f);
    EXPECT_EQ(shelf->ItemCount(), 6) << "one full load of four";
}

TEST_F(TaskKindsTest, WhatIsLeftOnHandChoosesTheNextStandAndNeverBlocksAFetchOfAnotherType) {
    // Four burgers kept from a delivery cut short; meat is what the providers have.
    Stand<HoarderEmptier>(meat, HoarderType::Provider, 30, {-8, 0, 6}, 30);
    ItemHoarder_Actual* meatShelf = Stand<HoarderFiller>(meat, HoarderType::Shelf, 8, {8, 0, 6});
    ItemHoarder_Actual* burgerShelf = Stand<HoarderFiller>(burger, HoarderType::Shelf, 8, {8, 0, -6});
    AITaskManager* templ = Runner(HoarderType::Shelf);
    AITaskManager* w = Hire(templ, {0, 0, 0});
    Load(w, burger, 4);
    w->AIdata()->TargetFactory = engine::Ref<IWorkerStand>();  // the cut-short delivery let its stand go
    h.StepSeconds(1.f);
    EXPECT_EQ(w->AIdata()->TargetFactory.get(), burgerShelf);
    StepUntil([&] { return burgerShelf->ItemCount() == 4; }, 20.f);
    EXPECT_EQ(burgerShelf->ItemCount(), 4);
    StepUntil([&] { return meatShelf->ItemCount() > 0; }, 30.f);
    EXPECT_GT(meatShelf->ItemCount(), 0) << "then on to the stocked line";

    // Nowhere for them to go: through the full stand to the trash can.
    for (int i = 0; i < 4; ++i) burgerShelf->AddItem(Model(burger), false, 1.f);
    AITaskData::SetTrashCanPos({0, 0, 8});
    AITaskManager* second = Hire(templ, {0, 0, 0});
    Load(second, burger, 4);
    second->AIdata()->TargetFactory = engine::Ref<IWorkerStand>();
    StepUntil([&] { return std::string(Current(second)) == "AITask_EmptyHand"; }, 5.f);
    EXPECT_STREQ(Current(second), "AITask_EmptyHand");
    EXPECT_EQ(second->AIdata()->TargetFactory.get(), burgerShelf);
}

TEST_F(TaskKindsTest, ALoadTheFullTargetCannotTakeGoesToTheTrashCan) {
    ItemHoarder_Actual* grill = Stand<HoarderFiller>(meat, HoarderType::Factory, 8, {8, 0, 0});
    Stand<HoarderEmptier>(meat, HoarderType::Provider, 30, {-8, 0, 0}, 30);
    AITaskData::SetTrashCanPos({0, 0, 8});
    AITaskManager* w = Hire(Runner(HoarderType::Factory), {0, 0, 0});
    StepUntil([&] { return w->container()->getItemCount(meat) == 4; }, 20.f);
    for (int i = 0; i < 8; ++i) grill->AddItem(Model(meat), false, 1.f);  // filled by someone else
    h.Step(2);
    EXPECT_STREQ(Current(w), "AITask_EmptyHand");
    StepUntil([&] { return Flat(w->transform().Position(), {0, 0, 8}) < 0.3f; }, 20.f);
    while (w->container()->getItemCount(meat) > 0) w->container()->GetItem(meat)->DeactivateObject();  // as the can does
    h.StepSeconds(1.2f);
    EXPECT_EQ(w->AIdata()->TargetFactory.get(), nullptr) << "the target is let go a second after arriving";
}

TEST_F(TaskKindsTest, AWorkerWhoseStandGoesAwayDropsItInsteadOfWalkingToNothing) {
    struct Case {
        const char* how;
        bool destroy;
    };
    AITaskManager* templ = Runner(HoarderType::Factory);
    for (Case c : {Case{"locked again", false}, Case{"destroyed", true}}) {
        SCOPED_TRACE(c.how);
        AITaskData::Clear();
        ItemHoarder_Actual* grill = Stand<HoarderFiller>(meat, HoarderType::Factory, 8, {9, 0, 0});
        Stand<HoarderEmptier>(meat, HoarderType::Provider, 30, {-9, 0, 0}, 30);
        AITaskManager* w = Hire(templ, {0, 0, 0});
        auto* fill = TaskOf<AITask_FillHoarder>(w);
        StepUntil([&] { return fill->Running(); }, 20.f);
        ASSERT_TRUE(fill->Running());
        h.StepSeconds(0.3f);
        if (c.destroy)
            h.Rt().Destroy(grill->gameObject());
        else
            grill->gameObject()->SetActive(false);
        h.Step(2);
        EXPECT_EQ(w->AIdata()->TargetFactory.get(), nullptr);
        EXPECT_STREQ(Current(w), "AITask_TargetCheck");
        h.StepSeconds(3.f);
        EXPECT_LT(Flat(w->transform().Position(), TaskOf<AITask_TargetCheck>(w)->restPos()), 0.5f)
            << "back at rest, no stand left to serve";
        h.Rt().Destroy(w->gameObject());
        h.Step();
    }
}

class ReceptionTaskTest : public TaskKindsTest {
protected:
    ReceptionTaskTest() {
        engine::GameObject* piece = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Cash");
        cash = piece->AddComponent<PickupItem_Cash>();
        engine::GameObject* graphic = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Graphic");
        graphic->transform().SetParent(&piece->transform(), false);
        cash->graphic = engine::Ref<engine::Transform>(&graphic->transform());
        cash->dropCurve = engine::AnimationCurve::Linear(0.f, 0.f, 0.3f, 1.f);
        cash->CashValue = 10;
        engine::GameObject* s = h.Create("Register Stack");
        s->SetActive(false);
        s->transform().SetPosition({4.f, 0.f, 1.f});
        stack = s->AddComponent<CashStack>();
        stack->cellsCount = {4, 4, 3};
        stack->cashTemplate = engine::Ref<PickupItem_Cash>(cash);
        stack->currencyInventory = MakeAsset<Inventory>("inventories/Currency");
        s->SetActive(true);
        engine::GameObject* d = h.Create("Register");
        engine::GameObject* spot = h.Create("Cashier", &d->transform());
        spot->transform().SetPosition({5.f, 0.f, 3.f});
        desk = d->AddComponent<Reception>();
        desk->Stack = engine::Ref<CashStack>(stack);
        desk->workerStandPoint = engine::Ref<engine::Transform>(&spot->transform());
        desk->CashThrowEvent.Subscribe([this](int v) { pieces.push_back({v, engine::Time::GameTimeF()}); });
        templ = WorkerTemplate("Cashier", 4, [&](engine::GameObject* g, AITaskManager* m) {
            task = AddTask<AITask_Reception>(g, m);
            task->cashTemplate = engine::Ref<PickupItem_Cash>(cash);
            task->cashDropRate = 0.25f;
        });
    }
    AITaskManager* Cashier(Vector3 at) {
        AITaskManager* w = templ->Create(at);
        w->AIdata()->TargetReception = engine::Ref<Reception>(desk);
        h.Step(2);
        return w;
    }
    struct Piece {
        int value;
        float time;
    };
    PickupItem_Cash* cash = nullptr;
    CashStack* stack = nullptr;
    Reception* desk = nullptr;
    AITask_Reception* task = nullptr;
    AITaskManager* templ = nullptr;
    std::vector<Piece> pieces;
};

TEST_F(ReceptionTaskTest, TheReceptionistTakesTheDeskAndStaysThereFacingBack) {
    AITaskManager* w = Cashier({-6, 0, -6});
    task = w->GetComponent<AITask_Reception>();
    EXPECT_TRUE(desk->CanRecept());
    EXPECT_EQ(desk->Receptionist(), task);
    h.StepSeconds(2.f);
    EXPECT_LT(Flat(w->transform().Position(), {5, 0, 3}), 0.1f) << "the agent was moved with the worker";
    const Vector3 facing = w->motor()->Graphic->Forward();
    EXPECT_LT(engine::math::Distance(facing, Vector3(0, 0, -1)), 0.05f);
    desk->OnPlayerEnter(false);
    EXPECT_TRUE(desk->CanRecept()) << "the player leaving does not unstaff the desk";

    // Placed while its agent walks elsewhere: the agent is moved too, or the
    // worker snaps back to it.
    w->motor()->Move({-8, 0, -8}, nullptr);
    h.StepSeconds(0.5f);
    ASSERT_GT(Flat(w->transform().Position(), {5, 0, 3}), 1.f);
    task->StartTask();
    for (int i = 0; i < 30; ++i) {
        h.Step();
        ASSERT_LT(Flat(w->transform().Position(), {5, 0, 3}), 0.1f) << "frame " << i;
    }
}

TEST_F(ReceptionTaskTest, TwentyFiveIsThrownAsTenTenAndFiveOneEveryDropRate) {
    Cashier({5, 0, 3});
    bool done = false;
    float doneAt = 0.f;
    desk->ThrowCoin(25, [&] {
        done = true;
        doneAt = engine::Time::GameTimeF();
    });
    EXPECT_TRUE(desk->IsThrowing());
    StepUntil([&] { return done; }, 3.f);
    ASSERT_TRUE(done);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].value, 10);
    EXPECT_EQ(pieces[1].value, 10);
    EXPECT_EQ(pieces[2].value, 5);
    EXPECT_NEAR(pieces[1].time - pieces[0].time, 0.25f, 0.02f);
    EXPECT_NEAR(pieces[2].time - pieces[1].time, 0.25f, 0.02f);
    EXPECT_NEAR(doneAt - pieces[2].time, 0.25f, 0.02f);
    EXPECT_FALSE(desk->IsThrowing());
    h.StepSeconds(1.f);
    EXPECT_EQ(stack->AccumulatedAmount(), 25);
    EXPECT_EQ(Reception::PaidTotal.get(), 25);
}

TEST_F(ReceptionTaskTest, ADeskWhoseReceptionistIsGoneThrowsTheBillItself) {
    AITaskManager* w = Cashier({5, 0, 3});
    h.Rt().Destroy(w->gameObject());
    h.Step();
    EXPECT_FALSE(desk->CanRecept()) << "nobody works the desk any more";
    desk->OnPlayerEnter(true);
    desk->cashTemplate = engine::Ref<PickupItem_Cash>(cash);
    bool done = false;
    desk->ThrowCoin(12, [&] { done = true; });
    StepUntil([&] { return done; }, 3.f);
    EXPECT_TRUE(done);
    EXPECT_EQ(pieces.size(), 2u);
}

class WastePickTest : public TaskKindsTest {
protected:
    // A plate of trash, listed as a waste spot, with an emptier zone.
    ItemHoarder_Actual* Plate(Vector3 pos, int trashCount) {
        ItemHoarder_Actual* p = Stand<HoarderEmptier>(trash, HoarderType::Factory, 10, pos);
        p->ignoreWorker = true;
        for (int i = 0; i < trashCount; ++i) p->AddItem(Model(trash, pos), false, 1.f);
        AITaskData::AddWasteSpawner(p);
        p->ItemUseEvent.Subscribe([p] {
            if (p->ItemCount() == 0) AITaskData::RemoveWasteSpawner(p);
        });
        return p;
    }
};

TEST_F(WastePickTest, ABusserClearsPlateAfterPlateThenTakesTheTrashAway) {
    ItemHoarder_Actual* a = Plate({6, 0, 0}, 2);
    ItemHoarder_Actual* b = Plate({-6, 0, 0}, 3);
    AITaskData::SetWashStationPos({0, 0, 8});
    AITaskManager* w = Hire(Busser(10), {0, 0, -4});
    // Every plate emptied, none waited on once empty.
    const float took = StepUntil([&] { return a->ItemCount() + b->ItemCount() == 0; }, 30.f);
    EXPECT_EQ(a->ItemCount() + b->ItemCount(), 0);
    EXPECT_LT(took, 12.f);
    EXPECT_EQ(w->container()->getItemCount(trash), 5);
    h.Step(2);
    EXPECT_STREQ(Current(w), "AITask_DispenceItem");
    StepUntil([&] { return Flat(w->transform().Position(), {0, 0, 8}) < 0.3f; }, 20.f);
    EXPECT_LT(Flat(w->transform().Position(), {0, 0, 8}), 0.3f);
}

TEST_F(WastePickTest, ARePickedPlateThatWasEmptiedIsNeverWaitedOn) {
    ItemHoarder_Actual* a = Plate({5, 0, 0}, 1);
    AITaskManager* w = Hire(Busser(10), {0, 0, 0});
    StepUntil([&] { return a->ItemCount() == 0; }, 20.f);
    ASSERT_EQ(a->ItemCount(), 0);
    // Still listed (a seat that has not heard yet): the picker must not stand on it.
    AITaskData::AddWasteSpawner(a);
    ItemHoarder_Actual* b = Plate({-5, 0, 3}, 2);
    StepUntil([&] { return b->ItemCount() == 0; }, 20.f);
    EXPECT_EQ(b->ItemCount(), 0);
    EXPECT_EQ(w->container()->getItemCount(trash), 3);
    // The same plate again, with the picker standing on it.
    for (int i = 0; i < 2; ++i) b->AddItem(Model(trash, b->transform().Position()), false, 1.f);
    AITaskData::AddWasteSpawner(b);
    StepUntil([&] { return b->ItemCount() == 0; }, 20.f);
    EXPECT_EQ(w->container()->getItemCount(trash), 5);
}

TEST_F(WastePickTest, AFullPickerStopsThoughTrashRemains) {
    ItemHoarder_Actual* a = Plate({5, 0, 0}, 6);
    AITaskData::SetWashStationPos({-6, 0, 6});
    AITaskManager* w = Hire(Busser(3), {0, 0, 0});
    StepUntil([&] { return !w->container()->HasStoreSpace(); }, 20.f);
    h.Step(2);
    EXPECT_FALSE(TaskOf<AITask_PickWaste>(w)->HasCondition());
    EXPECT_STREQ(Current(w), "AITask_DispenceItem");
    h.StepSeconds(3.f);
    EXPECT_EQ(a->ItemCount(), 3) << "the rest stays on the plate";
    EXPECT_EQ(w->container()->getItemCount(trash), 3);
}

}  // namespace
}  // namespace game
