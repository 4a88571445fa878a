// Choosing tables, waiting for a seat, taking food, eating, leaving trash.
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "engine/math/vector_ops.h"
#include "game/customers/customer_spawner.h"
#include "tests/game/customers/customers_fixture.h"

namespace game::test {
namespace {

class SitTest : public CustomersTest {
protected:
    // The tables and counts a fresh customer picks with demand `req`.
    std::vector<CustomerPickData> Picks(Behaviour_Sit* sit) {
        std::vector<CustomerPickData> all;
        if (sit->CurrentTable().table) all.push_back(sit->CurrentTable());
        for (auto& p : sit->TargetTables()) all.push_back(p);
        return all;
    }
    Behaviour_Sit* Chooser() {
        engine::GameObject* g = h.Create("Chooser");
        auto* sit = g->AddComponent<Behaviour_Sit>();
        sit->data = data;
        return sit;
    }
};

TEST_F(SitTest, SplitsTheDemandOverTablesAndPricesWhatItWants) {
    struct Case {
        int req, tables;
        int minTotal, maxTotal;
    };
    // req 1: demand 0 or 1 becomes 2 at one table. req 10: up to 6 at the
    // first, the rest over others while 2 remain. One table: only what it gets.
    for (Case c : {Case{1, 3, 2, 2}, Case{10, 4, 4, 10}, Case{10, 1, 2, 6}, Case{4, 3, 2, 4}}) {
        std::vector<Table*> tables;
        for (int i = 0; i < c.tables; ++i)
            tables.push_back(ReadyTable("T" + std::to_string(c.req) + "_" + std::to_string(i), 0, {float(i) * 3.f, 0, 5}));
        data->customerMaxFoodData = {c.req};
        for (int n = 0; n < 40; ++n) {
            Behaviour_Sit* sit = Chooser();
            sit->SelectTables();
            auto picks = Picks(sit);
            ASSERT_FALSE(picks.empty());
            int total = 0;
            for (size_t i = 0; i < picks.size(); ++i) {
                EXPECT_GE(picks[i].count, 2);
                EXPECT_LE(picks[i].count, 6);
                for (size_t j = 0; j < i; ++j) EXPECT_NE(picks[i].table.get(), picks[j].table.get()) << "each table once";
                total += picks[i].count;
            }
            // Demand is 5 to 10: whatever is left unplaced is a single item, or no table remains.
            if (c.tables > 1 && c.req == 10) {
                EXPECT_GE(total, 4);
            }
            if (c.req == 1) {
                EXPECT_EQ(picks.size(), 1u);
            }
            EXPECT_GE(total, c.minTotal) << c.req << " over " << c.tables;
            EXPECT_LE(total, c.maxTotal) << c.req << " over " << c.tables;
            EXPECT_EQ(sit->ReceptPrice(), total * burger->Price);
            h.Rt().Destroy(sit->gameObject());
        }
        for (Table* t : tables) h.Rt().Destroy(t->gameObject());
        h.Step();
    }
}

TEST_F(SitTest, CustomersChooseTheLinesThatHoldFoodAndAskNoMoreThanTheyHold) {
    data->customerMaxFoodData = {10};
    Table* stocked = ReadyTable("Burgers", 0, {0, 0, 5}, 3);
    Table* empty = ReadyTable("Pies", 0, {3, 0, 5});
    for (int n = 0; n < 20; ++n) {
        Behaviour_Sit* sit = Chooser();
        sit->SelectTables();
        auto picks = Picks(sit);
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].table.get(), stocked);
        EXPECT_LE(picks[0].count, 3) << "no more than the line holds";
        h.Rt().Destroy(sit->gameObject());
    }
    // With every line empty they sit and wait anywhere, as before.
    while (stocked->tableFood->ItemCount() > 0) stocked->tableFood->GetItem()->DeactivateObject();
    std::set<Table*> chosen;
    for (int n = 0; n < 40; ++n) {
        Behaviour_Sit* sit = Chooser();
        sit->SelectTables();
        for (auto& p : Picks(sit)) chosen.insert(p.table.get());
        h.Rt().Destroy(sit->gameObject());
    }
    EXPECT_EQ(chosen, (std::set<Table*>{stocked, empty}));
}

TEST_F(SitTest, ACustomerAtALineThatRanDryMovesOnOnceAnotherHasFoodAndPaysOnlyForWhatItAte) {
    data->customerMaxFoodData = {1};  // wants exactly 2
    Table* pies = ReadyTable("Pies", 1, {4, 0, 4}, 2);
    Table* burgers = ReadyTable("Burgers", 1, {-4, 0, 4});
    BehaviourManager* c = Eater()->Create({0, 0, 0}, nullptr, nullptr);
    auto* sit = c->GetComponent<Behaviour_Sit>();
    StepUntil([&] { return sit->CurrentTable().table.get() != nullptr; });
    ASSERT_EQ(sit->CurrentTable().table.get(), pies) << "the only line with food";
    // Someone else takes the pies before it sits.
    while (pies->tableFood->ItemCount() > 0) pies->tableFood->GetItem()->DeactivateObject();
    SitPoint* seat = pies->defaultSits[0].get();
    StepUntil([&] { return seat->CurrentCustomer() != nullptr; });
    ASSERT_EQ(seat->CurrentCustomer(), sit);
    // Nothing anywhere: it waits, however long.
    h.StepSeconds(CustomerEat::kDryLinePatience + 5.f);
    EXPECT_TRUE(c->gameObject()->ActiveSelf());
    EXPECT_EQ(seat->CurrentCustomer(), sit);
    // Burgers elsewhere, none here: after its patience it goes without.
    AddFood(burgers, 4);
    const float waited = StepUntil([&] { return !c->gameObject()->ActiveSelf(); }, 60.f);
    EXPECT_FALSE(c->gameObject()->ActiveSelf());
    EXPECT_NEAR(waited, CustomerEat::kDryLinePatience, 2.f);
    EXPECT_EQ(sit->ReceptPrice(), 0);
    EXPECT_EQ(seat->CurrentCustomer(), nullptr);
    EXPECT_TRUE(pies->HasSit()) << "nothing eaten, nothing to clear";
}

TEST_F(SitTest, EatsWhatItWantsLeavesOneTrashPerItemAndFreesTheSeatOnlyOnceThePlateIsEmpty) {
    data->customerMaxFoodData = {1};  // wants exactly 2
    Table* t = ReadyTable("Counter", 1, {4, 0, 4}, 1);
    BehaviourManager* c = Eater()->Create({0, 0, 0}, nullptr, nullptr);
    auto* sit = c->GetComponent<Behaviour_Sit>();
    SitPoint* seat = t->defaultSits[0].get();
    StepUntil([&] { return seat->CurrentCustomer() != nullptr; });
    ASSERT_EQ(seat->CurrentCustomer(), sit);
    EXPECT_EQ(c->transform().Parent(), &seat->transform()) << "seated on the chair";
    h.StepSeconds(1.5f);
    CustomerEat* eat = sit->EatManager();
    EXPECT_EQ(eat->PickedCount(), 1);
    EXPECT_FALSE(eat->IsEating()) << "one of two: it waits for more food";
    AddFood(t, 3);
    StepUntil([&] { return eat->IsEating(); });
    EXPECT_EQ(eat->PickedCount(), 2);
    EXPECT_EQ(t->tableFood->ItemCount(), 2) << "it took only what it wanted";
    StepUntil([&] { return !c->gameObject()->ActiveSelf(); });
    EXPECT_FALSE(c->gameObject()->ActiveSelf()) << "done eating, its only step ends";
    EXPECT_EQ(seat->TrashCount(), 2);
    EXPECT_EQ(seat->CurrentCustomer(), nullptr);
    EXPECT_FALSE(t->HasSit()) << "dirty until the plate is empty";
    EXPECT_EQ(AITaskData::WasteSpawners().size(), 1u);
    seat->dishHoarder->GetItem()->DeactivateObject();
    EXPECT_FALSE(t->HasSit());
    seat->dishHoarder->GetItem()->DeactivateObject();
    EXPECT_TRUE(t->HasSit());
    EXPECT_TRUE(AITaskData::WasteSpawners().empty());
}

TEST_F(SitTest, AWaitingCustomerGoesStraightToASeatThatFreesWhileItWalks) {
    data->customerMaxFoodData = {1};
    Table* t = ReadyTable("Counter", 1, {6, 0, 6});
    engine::GameObject* icon = h.Create("Icon");
    BehaviourManager* templ = Eater();
    // The first takes the only seat; the second must wait for it.
    BehaviourManager* first = templ->Create({0, 0, 0}, nullptr, nullptr);
    h.StepSeconds(0.2f);
    BehaviourManager* second = templ->Create({-6, 0, -6}, nullptr, nullptr);
    auto* waiting = second->GetComponent<Behaviour_Sit>();
    waiting->sitIcon_go = engine::Ref<engine::GameObject>(icon);
    icon->SetActive(false);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(waiting->IsWaitingForSeat());
    // The first eats its food and leaves nothing on the plate in the meantime.
    SitPoint* seat = t->defaultSits[0].get();
    StepUntil([&] { return seat->CurrentCustomer() != nullptr; });
    AddFood(t, 2);
    StepUntil([&] { return !first->gameObject()->ActiveSelf(); });
    seat->dishHoarder->GetItem()->DeactivateObject();
    seat->dishHoarder->GetItem()->DeactivateObject();
    EXPECT_FALSE(waiting->IsWaitingForSeat());
    StepUntil([&] { return seat->CurrentCustomer() != nullptr; });
    EXPECT_EQ(seat->CurrentCustomer(), waiting);
    EXPECT_FALSE(icon->ActiveSelf()) << "it never stood waiting, so no icon";
}

TEST_F(SitTest, AFastEaterEatsInHalfTheTimeOnceThenAtTheNormalRate) {
    data->customerMaxFoodData = {1};
    Table* t = ReadyTable("Counter", 1, {3, 0, 3}, 4);
    BehaviourManager* c = Eater()->Create({0, 0, 0}, nullptr, nullptr);
    CustomerEat* eat = c->GetComponent<CustomerEat>();
    eat->SetFastEat();
    StepUntil([&] { return eat->IsEating(); });
    const float fast = StepUntil([&] { return !eat->IsEating(); });
    EXPECT_NEAR(fast, 2 * 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(eat->EatDurationMultiplier(), 1.f);
    (void)t;
}

TEST_F(SitTest, AVipTakesTwelveEatsOnceReportsItsPriceOnceAndLeavesNoTrash) {
    Table* t = ReadyTable("Counter", 1, {3, 0, 3}, 12, 20);
    BehaviourManager* v = Eater(true)->Create({0, 0, 0}, nullptr, nullptr);
    auto* sit = v->GetComponent<Behaviour_Sit>();
    CustomerEat* eat = sit->EatManager();
    int reports = 0;
    eat->PickPriceCallback.Subscribe([&](int) { ++reports; });
    // Food keeps coming while it eats: taking more must not stop the meal.
    StepUntil([&] { return eat->IsEating(); });
    AddFood(t, 3);
    StepUntil([&] { return !v->gameObject()->ActiveSelf(); }, 40.f);
    EXPECT_FALSE(v->gameObject()->ActiveSelf()) << "the meal ended";
    EXPECT_EQ(eat->PickedCount(), 12);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(sit->ReceptPrice(), 12 * 5 * 13 / 10);
    EXPECT_EQ(t->defaultSits[0]->TrashCount(), 0);
    EXPECT_TRUE(t->HasSit()) << "no trash: the seat is free at once";
    EXPECT_EQ(t->tableFood->ItemCount(), 3);
}

TEST_F(SitTest, AVipThatRunsOutOfFoodStopsTwoSecondsLaterAndPaysForWhatItTook) {
    Table* t = ReadyTable("Counter", 1, {3, 0, 3}, 5);
    BehaviourManager* v = Eater(true)->Create({0, 0, 0}, nullptr, nullptr);
    auto* sit = v->GetComponent<Behaviour_Sit>();
    CustomerEat* eat = sit->EatManager();
    StepUntil([&] { return eat->PickedCount() == 5; });
    h.StepSeconds(1.5f);
    EXPECT_FALSE(eat->IsEating()) << "still waiting for food";
    AddFood(t, 1);
    h.StepSeconds(1.5f);
    EXPECT_EQ(eat->PickedCount(), 6);
    EXPECT_FALSE(eat->IsEating()) << "the new food put the stop off";
    h.StepSeconds(1.5f);
    EXPECT_TRUE(eat->IsEating());
    EXPECT_EQ(sit->ReceptPrice(), 6 * 5 * 13 / 10);
}

}  // namespace
}  // namespace game::test
