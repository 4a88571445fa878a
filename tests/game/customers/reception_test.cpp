// The desks: queue slots, admission, check-out and payment, and a customer
// from spawn to payment.
#include <gtest/gtest.h>

#include "engine/math/vector_ops.h"
#include "game/customers/behaviour_check_in.h"
#include "game/customers/behaviour_check_out.h"
#include "game/customers/behaviour_check_out_vip.h"
#include "game/customers/customer_spawner.h"
#include "game/customers/reception_check_in.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "tests/game/customers/customers_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class ReceptionTest : public CustomersTest {
protected:
    ReceptionTest() {
        // The host stand: line from (-1, -3) curving to (-7, -9).
        engine::GameObject* in = h.Create("Host stand");
        in->SetActive(false);
        in->transform().SetPosition({-1.f, 0.f, -1.6f});
        engine::GameObject* origin = h.Create("Line", &in->transform());
        origin->transform().SetPosition({-1.f, 0.f, -2.f});
        origin->transform().SetEulerAngles({0.f, 180.f, 0.f});
        engine::GameObject* wait = h.Create("Admitted", &in->transform());
        wait->transform().SetPosition({1.5f, 0.f, -0.8f});
        checkIn = in->AddComponent<Reception_CheckIn>();
        checkIn->receptionPoint = engine::Ref<engine::Transform>(&origin->transform());
        checkIn->standPoint = engine::Ref<engine::Transform>(&wait->transform());
        checkIn->startDistance = 1.f;
        checkIn->curveAmount = 3.f;
        checkIn->lineEndX = -7.f;
        checkIn->lineEndZ = -9.f;
        checkIn->receptRate = 1.5f;
        checkIn->CustomerWaitDuration = 0.6f;
        in->SetActive(true);
        // The register: line up the east wall.
        engine::GameObject* out = h.Create("Register");
        out->SetActive(false);
        out->transform().SetPosition({5.f, 0.f, 0.8f});
        engine::GameObject* outOrigin = h.Create("Line", &out->transform());
        outOrigin->transform().SetPosition({5.f, 0.f, 1.4f});
        engine::GameObject* cashier = h.Create("Cashier", &out->transform());
        cashier->transform().SetPosition({5.f, 0.f, 0.f});
        engine::GameObject* queen = h.Create("VIP stand", &out->transform());
        queen->transform().SetPosition({7.f, 0.f, 0.6f});
        checkOut = out->AddComponent<Reception>();
        checkOut->receptionPoint = engine::Ref<engine::Transform>(&outOrigin->transform());
        checkOut->workerStandPoint = engine::Ref<engine::Transform>(&cashier->transform());
        checkOut->queenPoint = engine::Ref<engine::Transform>(&queen->transform());
        checkOut->startDistance = 0.8f;
        checkOut->curveAmount = 2.f;
        checkOut->lineEndX = 6.5f;
        checkOut->lineEndZ = 10.5f;
        out->SetActive(true);
        guider->reception_CheckIn = engine::Ref<Reception_CheckIn>(checkIn);
        guider->reception_Checkout = engine::Ref<Reception>(checkOut);
        checkOut->CashThrowEvent.Subscribe([this](int v) { thrown += v; });
    }

    // check-in, sit, check-out: the ordinary customer.
    BehaviourManager* Diner() {
        return CustomerTemplate("Customer", false, [&](engine::GameObject* g, BehaviourManager* m) {
            m->behaviours.emplace_back(g->AddComponent<Behaviour_CheckIn>());
            AddSit(g, m, false);
            m->behaviours.emplace_back(g->AddComponent<Behaviour_CheckOut>());
        });
    }
    // A customer that only pays, with its bill already worked out.
    BehaviourManager* Payer(int bill, Vector3 at) {
        if (!payerTemplate)
            payerTemplate = CustomerTemplate("Payer", false, [&](engine::GameObject* g, BehaviourManager* m) {
                g->AddComponent<Behaviour_Sit>()->data = data;
                m->behaviours.emplace_back(g->AddComponent<Behaviour_CheckOut>());
            });
        BehaviourManager* c = payerTemplate->Create(at, nullptr, nullptr);
        c->GetComponent<Behaviour_Sit>()->SetReceptPrice(bill);
        return c;
    }
    // Customers that queue at the check-in desk and then just stand there.
    BehaviourManager* ArrivalTemplate() {
        if (!arrivalTemplate)
            arrivalTemplate = CustomerTemplate("Arrival", false, [&](engine::GameObject* g, BehaviourManager* m) {
                m->behaviours.emplace_back(g->AddComponent<Behaviour_CheckIn>());
                AddSit(g, m, false);
            });
        return arrivalTemplate;
    }
    BehaviourManager* Arrival(Vector3 at) { return ArrivalTemplate()->Create(at, nullptr, nullptr); }
    bool Gone(BehaviourManager* c) { return !c->gameObject()->ActiveSelf(); }

    Reception_CheckIn* checkIn = nullptr;
    Reception* checkOut = nullptr;
    BehaviourManager* payerTemplate = nullptr;
    BehaviourManager* arrivalTemplate = nullptr;
    int thrown = 0;
};

TEST_F(ReceptionTest, TheLineLiesOnACurveShortOfItsEndAndExtraCustomersWaitAtTheLastSlot) {
    h.Step();
    const auto& slots = checkIn->StandPoints();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_LT(engine::math::Distance(slots[0], Vector3(-1.f, 0.f, -3.f)), 1e-4f);
    const Vector3 p0(-1, 0, -3), p1(-1, 0, -6), p2(-7, 0, -9);
    const float t = 3.f / 4.f;
    const Vector3 last = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2;
    EXPECT_LT(engine::math::Distance(slots[3], last), 1e-4f);
    EXPECT_EQ(checkOut->StandPoints().size(), 7u);
    for (int i = 0; i < 6; ++i) checkIn->GetNumber();
    EXPECT_FALSE(checkIn->hasSpace());
    EXPECT_EQ(checkIn->GetPosition(5), slots[3]) << "past the slots: the last slot, never beyond";
    EXPECT_EQ(checkIn->GetPosition(0), slots[0]);
}

TEST_F(ReceptionTest, AdmitsOnlyWhileWorkedAndNotInTutorialModeAtMostOneEveryRate) {
    ReadyTable("Counter", 3, {-1.f, 0.f, 4.f});
    std::vector<BehaviourManager*> line;
    for (int i = 0; i < 3; ++i) line.push_back(Arrival({-3.f - i, 0.f, -8.f}));
    h.StepSeconds(3.f);
    EXPECT_EQ(checkIn->CurrentNum(), 0) << "nobody at the desk: the line waits";
    EXPECT_EQ(checkIn->MaxNum(), 3);
    checkIn->SetTutorialMode(true);
    checkIn->OnPlayerEnter(true);
    h.StepSeconds(2.f);
    EXPECT_FALSE(checkIn->IsBlocked()) << "the tutorial holds the desk";
    checkIn->SetTutorialMode(false);
    h.Step();
    EXPECT_TRUE(checkIn->IsBlocked());
    float firstDone = StepUntil([&] { return checkIn->CurrentNum() == 1; });
    EXPECT_LT(firstDone, 5.f);
    StepUntil([&] { return checkIn->CurrentNum() == 2; });
    checkIn->OnPlayerEnter(false);
    h.StepSeconds(4.f);
    EXPECT_EQ(checkIn->CurrentNum(), 2) << "the player left";
    EXPECT_FALSE(checkIn->IsBlocked());
}

TEST_F(ReceptionTest, AdmitsNobodyWhileThePlaceIsFull) {
    data->maxCustomerCountData = {1};
    engine::GameObject* g = h.Create("Spawner");
    auto* spawner = g->AddComponent<CustomerSpawner>();
    spawner->data = data;
    spawner->spawnDelayRange = {1000.f, 1000.f};
    spawner->VIPSpawnDelayRange = {1000.f, 1000.f};
    spawner->customerTemplate = engine::Ref<BehaviourManager>(ArrivalTemplate());
    h.Step(3);
    spawner->SpawnCustomer();
    spawner->SpawnCustomer();
    checkIn->OnPlayerEnter(true);
    StepUntil([&] { return checkIn->CurrentNum() >= 1; });
    h.StepSeconds(5.f);
    EXPECT_EQ(spawner->CustomerCount(), 1);
    EXPECT_EQ(checkIn->CurrentNum(), 1) << "the second waits for room";
}

TEST_F(ReceptionTest, NoMoreCustomersComeThanTheLineHasSlotsWhileNobodyAdmitsThem) {
    data->maxCustomerCountData = {10};
    auto* open = MakeAsset<ScriptableBool>("values/CanSpawn");
    open->SetValue(true);
    engine::GameObject* g = h.Create("Spawner");
    g->transform().SetPosition({-10.f, 0.f, -12.f});
    auto* spawner = g->AddComponent<CustomerSpawner>();
    spawner->data = data;
    spawner->canSpawn = open;
    spawner->spawnDelayRange = {0.3f, 0.3f};
    spawner->VIPSpawnDelayRange = {1000.f, 1000.f};
    spawner->customerTemplate = engine::Ref<BehaviourManager>(ArrivalTemplate());
    h.StepSeconds(20.f);
    const int present = static_cast<int>(h.Rt().FindObjectsOfType<BehaviourManager>().size());
    EXPECT_EQ(present, checkIn->maximum()) << "nobody admits them: the line's four slots, no more";
    EXPECT_EQ(spawner->CustomerCount(), 0);
    ReadyTable("Counter", 3, {-1.f, 0.f, 4.f});
    checkIn->OnPlayerEnter(true);
    h.StepSeconds(10.f);
    EXPECT_GT(spawner->CustomerCount(), 0) << "admitted ones count, and room in the line brings more";
    EXPECT_GT(checkIn->MaxNum(), checkIn->maximum());
}

TEST_F(ReceptionTest, PaysWhenBothInPlaceAndCalledThenLeavesAndTheLineMovesUp) {
    checkOut->OnPlayerEnter(true);
    BehaviourManager* first = Payer(20, {8, 0, 6});
    BehaviourManager* second = Payer(0, {9, 0, 8});
    StepUntil([&] { return Gone(first) && Gone(second); }, 40.f);
    EXPECT_TRUE(Gone(first));
    EXPECT_TRUE(Gone(second)) << "a bill of 0 still pays, bows and leaves";
    EXPECT_EQ(thrown, 20);
    EXPECT_EQ(checkOut->CurrentNum(), 2);
    EXPECT_EQ(Reception::ServedTotal.get(), 2);
}

TEST_F(ReceptionTest, TheBillLandsInTheDesksCashStackInPiecesAndCountsWhenItLands) {
    engine::GameObject* piece = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Cash");
    auto* cash = piece->AddComponent<PickupItem_Cash>();
    engine::GameObject* graphic = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Graphic");
    graphic->transform().SetParent(&piece->transform(), false);
    cash->graphic = engine::Ref<engine::Transform>(&graphic->transform());
    cash->dropCurve = engine::AnimationCurve::Linear(0.f, 0.f, 0.3f, 1.f);
    cash->CashValue = 5;
    engine::GameObject* g = h.Create("Register Stack");
    g->SetActive(false);
    g->transform().SetPosition({4.2f, 0.f, -0.6f});
    auto* stack = g->AddComponent<CashStack>();
    stack->cellsCount = {4, 4, 3};
    stack->cashTemplate = engine::Ref<PickupItem_Cash>(cash);
    stack->currencyInventory = MakeAsset<Inventory>("inventories/Currency");
    g->SetActive(true);
    checkOut->Stack = engine::Ref<CashStack>(stack);
    checkOut->cashTemplate = engine::Ref<PickupItem_Cash>(cash);
    checkOut->OnPlayerEnter(true);
    BehaviourManager* c = Payer(23, {6, 0, 4});
    StepUntil([&] { return thrown > 0; });
    EXPECT_EQ(Reception::PaidTotal.get(), 0) << "in the air, not yet paid";
    h.StepSeconds(1.5f);
    EXPECT_EQ(Reception::PaidTotal.get(), 23);
    EXPECT_EQ(stack->AccumulatedAmount(), 23) << "pieces of 5, 5, 5, 5 and 3";
    EXPECT_EQ(stack->ShownCount(), 5);
    StepUntil([&] { return Gone(c); });
    EXPECT_TRUE(Gone(c));
}

TEST_F(ReceptionTest, ACustomerCalledWhileStillWalkingPaysOnArrival) {
    checkOut->OnPlayerEnter(true);
    BehaviourManager* c = Payer(10, {12, 0, 14});
    auto* step = c->GetComponent<Behaviour_CheckOut>();
    StepUntil([&] { return step->IsRecepted(); });
    EXPECT_TRUE(step->IsMoving()) << "called on the way";
    EXPECT_EQ(thrown, 0);
    StepUntil([&] { return !step->IsMoving(); });
    h.StepSeconds(1.5f);
    EXPECT_EQ(thrown, 10);
}

TEST_F(ReceptionTest, PaymentsAreFlooredAfterTheCustomersOwnMultiplier) {
    struct Case {
        int bill;
        float cashMultiplier, coinMultiplier;
        int paid;
    };
    for (Case c : {Case{40, 1.f, 1.3f, 52}, Case{5, 2.5f, 1.f, 12}, Case{7, 2.5f, 1.3f, 22}, Case{3, 1.f, 0.5f, 1}}) {
        thrown = 0;
        checkOut->OnPlayerEnter(true);
        checkOut->SetCoinMultiplier(c.coinMultiplier);
        BehaviourManager* p = Payer(c.bill, {6, 0, 4});
        p->GetComponent<Behaviour_CheckOut>()->SetCashMultiplier(c.cashMultiplier);
        StepUntil([&] { return Gone(p); }, 40.f);
        EXPECT_EQ(thrown, c.paid) << c.bill << " x " << c.cashMultiplier << " x " << c.coinMultiplier;
        EXPECT_FLOAT_EQ(p->GetComponent<Behaviour_CheckOut>()->cashMultiplier, 1.f) << "reset after paying";
    }
}

TEST_F(ReceptionTest, ACustomerGoneFromTheLineHoldsNobodyUp) {
    BehaviourManager* first = Payer(5, {6, 0, 4});
    BehaviourManager* second = Payer(5, {7, 0, 6});
    h.StepSeconds(1.f);
    first->gameObject()->SetActive(false);  // back to its pool unseen
    checkOut->OnPlayerEnter(true);
    StepUntil([&] { return Gone(second); }, 30.f);
    EXPECT_TRUE(Gone(second));
    EXPECT_EQ(thrown, 5);
}

TEST_F(ReceptionTest, ACustomerFromSpawnToPayment) {
    data->maxCustomerCountData = {3};
    data->customerMaxFoodData = {1};
    auto* open = MakeAsset<ScriptableBool>("values/CanSpawn");
    open->SetValue(true);
    engine::GameObject* g = h.Create("Spawner");
    g->transform().SetPosition({-10.f, 0.f, -12.f});
    auto* spawner = g->AddComponent<CustomerSpawner>();
    spawner->data = data;
    spawner->canSpawn = open;
    spawner->spawnDelayRange = {1.f, 1.f};
    spawner->VIPSpawnDelayRange = {1000.f, 1000.f};
    spawner->customerTemplate = engine::Ref<BehaviourManager>(Diner());
    Table* t = ReadyTable("Counter", 2, {-1.f, 0.f, 4.f}, 10);
    checkIn->OnPlayerEnter(true);
    checkOut->OnPlayerEnter(true);
    int cleared = 0;
    // The player clears the plates as customers leave them.
    StepUntil(
        [&] {
            for (auto& s : t->defaultSits)
                if (s->CurrentCustomer() == nullptr && s->TrashCount() > 0) {
                    s->dishHoarder->GetItem()->DeactivateObject();
                    ++cleared;
                }
            return Reception::ServedTotal.get() >= 3;
        },
        120.f);
    EXPECT_GT(cleared, 0);
    EXPECT_GE(Reception::ServedTotal.get(), 3);
    EXPECT_EQ(thrown % 5, 0) << "two burgers of 5 each per customer";
    EXPECT_EQ(thrown, Reception::PaidTotal.get());
    EXPECT_GE(thrown, 3 * 10);
    EXPECT_LE(spawner->CustomerCount(), 3);
}

}  // namespace
}  // namespace game::test
