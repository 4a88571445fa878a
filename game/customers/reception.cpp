#include "game/customers/reception.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/math/vector_ops.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "game/workers/ai_task_reception.h"

namespace game {

engine::Vector3 Reception::WorkerStandPos() const {
    engine::Transform* t = workerStandPoint.get();
    return t ? t->Position() : transform().Position();
}

engine::Vector3 Reception::QueenStandPos() const {
    engine::Transform* t = queenPoint.get();
    return t ? t->Position() : transform().Position();
}

void Reception::Started() {
    BuildStandPoints();
}

void Reception::BuildStandPoints() {
    engine::Transform* origin = receptionPoint.get();
    if (!origin) origin = &transform();
    const engine::Vector3 forward = origin->Forward();
    const engine::Vector3 p0 = origin->Position() + forward * startDistance;
    const engine::Vector3 p1 = p0 + forward * curveAmount;
    const engine::Vector3 p2(lineEndX, 0.f, lineEndZ);
    const int n = std::max(maximum(), 1);
    st.standPoints.clear();
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        st.standPoints.push_back(
            engine::math::LerpUnclamped(engine::math::LerpUnclamped(p0, p1, t), engine::math::LerpUnclamped(p1, p2, t), t));
    }
}

const std::vector<engine::Vector3>& Reception::StandPoints() {
    if (st.standPoints.empty()) BuildStandPoints();
    return st.standPoints;
}

int Reception::GetNumber(engine::Component* owner) {
    st.maxNum += 1;
    const int ticket = st.maxNum - 1;
    if (owner) st.owners.emplace_back(ticket, engine::Ref<engine::Component>(owner));
    CustomerEnterEvent.Invoke();
    return ticket;
}

engine::Vector3 Reception::GetPosition(int number) {
    const auto& slots = StandPoints();
    const int i = std::clamp(number - st.currentNum, 0, static_cast<int>(slots.size()) - 1);
    return slots[static_cast<size_t>(i)];
}

void Reception::ReceptionFinished(int number) {
    if (number != st.currentNum) return;
    std::erase_if(st.owners, [number](const auto& o) { return o.first == number; });
    st.currentNum += 1;
    st.isBlocked = false;
    UpdatePositionEvent.Invoke();
}

void Reception::SendCustomer() {
    NumberReceptionFinished.Invoke(st.currentNum);
    st.isBlocked = true;
}

void Reception::OnPlayerEnter(bool enter) {
    st.playerIn = enter;
    st.canRecept = enter || Receptionist() != nullptr;
}

void Reception::ActivateReceptionist(AITask_Reception* r) {
    st.receptionist = engine::Ref<AITask_Reception>(r);
    st.canRecept = true;
}

AITask_Reception* Reception::Receptionist() const {
    AITask_Reception* r = st.receptionist.get();
    return r && r->gameObject()->ActiveInHierarchy() ? r : nullptr;
}

bool Reception::HeadGone() {
    auto it = std::find_if(st.owners.begin(), st.owners.end(),
                           [this](const auto& o) { return o.first == st.currentNum; });
    if (it == st.owners.end()) return false;
    engine::Component* c = it->second.get();
    return !c || !c->gameObject()->ActiveInHierarchy();
}

void Reception::Tick() {
    // A receptionist who went away leaves the desk to whoever stands there.
    if (st.canRecept && !st.playerIn && st.receptionist.Unchecked() && !Receptionist()) {
        st.receptionist = engine::Ref<AITask_Reception>();
        st.canRecept = false;
    }
    // A customer that left the line (back to its pool, destroyed) holds nobody up.
    while (st.currentNum < st.maxNum && HeadGone()) {
        st.isBlocked = false;
        ReceptionFinished(st.currentNum);
    }
    if (st.canRecept && !st.isBlocked && NumberReceptionFinished.HasSubscribers() && IsCustomerStanding() &&
        ReceptExtraCondition() && !TutorialMode)
        SendCustomer();
}

int Reception::CoinsFor(int value) const {
    // A hair above the product so that 1.3 x 40 comes to 52, not 51.
    const double coins = std::floor(static_cast<double>(CoinMultiplier) * value + 1e-4);
    return coins > 0 ? static_cast<int>(coins) : 0;
}

void Reception::ThrowCoin(int value, Callback finishCallback) {
    st.throwing += 1;
    if (AITask_Reception* r = Receptionist()) {
        engine::Ref<Reception> self(this);
        r->ThrowCoin(CoinsFor(value), [self, done = std::move(finishCallback)] {
            if (self) self->st.throwing -= 1;
            if (done) done();
        });
        return;
    }
    StartRoutine(Throw(CoinsFor(value), std::move(finishCallback)));
}

engine::Routine Reception::Throw(int amount, Callback done) {
    co_await engine::Seconds{engine::Random::Range(0.f, 0.2f)};
    PickupItem_Cash* piece = cashTemplate.get();
    const int unit = piece && piece->CashValue > 0 ? piece->CashValue : kPieceValue;
    while (amount > 0) {
        const int value = std::min(amount, unit);
        amount -= value;
        engine::Transform* from = coinDropPoint.get();
        ThrowPiece(value, piece, from ? from->Position() : WorkerStandPos() + engine::kUp);
        co_await engine::Seconds{cashDropRate};
    }
    st.throwing -= 1;
    if (done) done();
}

void Reception::ThrowPiece(int value, PickupItem_Cash* piece, engine::Vector3 start) {
    CashThrowEvent.Invoke(value);
    CashStack* stack = Stack.get();
    if (!stack || !piece) {
        PaidTotal = PaidTotal.get() + value;
        return;
    }
    engine::Ref<CashStack> target(stack);
    piece->Create(start, stack->GetPos(), value,
                  [target, value](PickupItem* landed) {
                      auto* cash = dynamic_cast<PickupItem_Cash*>(landed);
                      if (target && cash) {
                          target->AddCash(cash);
                          PaidTotal = PaidTotal.get() + value;
                      } else if (landed) {
                          landed->Deactive();
                      }
                  },
                  stack->transform().Right());
}

void Reception::AddOperations(engine::OperationTable& ops) {
    ops.Add("OnPlayerEnter", &Reception::OnPlayerEnter);
    ops.Add("SetTutorialMode", &Reception::SetTutorialMode);
    ops.Add("SetCoinMultiplier", &Reception::SetCoinMultiplier);
}

void Reception::Operations(engine::OperationTable& ops) {
    AddOperations(ops);
}

void Reception::Fields(engine::FieldVisitor& v) {
    v.Field("Stack", Stack);
    v.Field("receptionPoint", receptionPoint);
    v.Field("workerStandPoint", workerStandPoint);
    v.Field("queenPoint", queenPoint);
    v.Field("lineEndX", lineEndX);
    v.Field("lineEndZ", lineEndZ);
    v.Field("curveAmount", curveAmount);
    v.Field("startDistance", startDistance);
    v.Field("TutorialMode", TutorialMode);
    v.Field("CoinMultiplier", CoinMultiplier);
    v.Field("cashTemplate", cashTemplate);
    v.Field("cashDropRate", cashDropRate);
    v.Field("coinDropPoint", coinDropPoint);
}

}  // namespace game
