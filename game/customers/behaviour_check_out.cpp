#include "game/customers/behaviour_check_out.h"

#include <cmath>

#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_guider.h"
#include "game/customers/reception.h"

namespace game {

CustomerGuider* Behaviour_CheckOut::guider() const {
    return CustomerGuider::instance;
}

Reception* Behaviour_CheckOut::reception() const {
    return CustomerGuider::CheckOut();
}

void Behaviour_CheckOut::Initiate(NavigationMovement* m) {
    Behaviour::Initiate(m);
    st.itemBehaviour = engine::Ref<Behaviour_Sit>(GetComponent<Behaviour_Sit>());
    st.manager = engine::Ref<BehaviourManager>(GetComponent<BehaviourManager>());
}

void Behaviour_CheckOut::StartTask() {
    if (!st.manager) st.manager = engine::Ref<BehaviourManager>(GetComponent<BehaviourManager>());
    if (!st.itemBehaviour) st.itemBehaviour = engine::Ref<Behaviour_Sit>(GetComponent<Behaviour_Sit>());
    st.ismoving = true;
    st.isRecepted = false;
    st.paying = false;
    Reception* desk = reception();
    st.desk = engine::Ref<Reception>(desk);
    if (!desk) {
        // Nowhere to pay: the customer still stops being counted and leaves.
        if (BehaviourManager* m = st.manager.get()) m->CallFinishEvent();
        OnDrop();
        return;
    }
    desk->UpdatePositionEvent.Add(this, &Behaviour_CheckOut::UpdatePos);
    desk->NumberReceptionFinished.Add(this, &Behaviour_CheckOut::OnReception);
    st.receptionNumber = desk->GetNumber(this);
    UpdatePos();
}

void Behaviour_CheckOut::UpdatePos() {
    // Once called, the customer stays where it pays.
    if (st.isRecepted) return;
    st.ismoving = true;
    Reception* desk = st.desk.get();
    if (NavigationMovement* m = Motor(); m && desk)
        m->Move(desk->GetPosition(st.receptionNumber), [this] { InPlace(); }, true, engine::kBack);
    else
        InPlace();
}

void Behaviour_CheckOut::InPlace() {
    st.ismoving = false;
    DropCash();
}

void Behaviour_CheckOut::OnReception(int n) {
    if (n != st.receptionNumber) return;
    st.isRecepted = true;
    DropCash();
    Unsubscribe();
}

void Behaviour_CheckOut::Unsubscribe() {
    if (Reception* desk = st.desk.get()) {
        desk->UpdatePositionEvent.Remove(this, &Behaviour_CheckOut::UpdatePos);
        desk->NumberReceptionFinished.Remove(this, &Behaviour_CheckOut::OnReception);
    }
}

void Behaviour_CheckOut::DropCash() {
    if (st.ismoving || !st.isRecepted || st.paying) return;
    st.paying = true;
    if (BehaviourManager* m = st.manager.get()) m->CallFinishEvent();
    if (NavigationMovement* m = Motor(); m && m->Anim()) m->Anim()->SetTrigger("Bow");
    Invoke("DropCoins", 1.f);
}

void Behaviour_CheckOut::DropCoins() {
    Behaviour_Sit* sit = st.itemBehaviour.get();
    const int price = sit ? sit->ReceptPrice() : 0;
    const double amount = std::floor(static_cast<double>(price) * cashMultiplier + 1e-4);
    cashMultiplier = 1.f;
    Reception* desk = st.desk.get();
    // The desk calls back later; this customer may be gone by then.
    engine::Ref<Behaviour_CheckOut> self(this);
    if (desk)
        desk->ThrowCoin(amount > 0 ? static_cast<int>(amount) : 0, [self] {
            if (self) self->OnDrop();
        });
    else
        OnDrop();
}

void Behaviour_CheckOut::OnDrop() {
    if (Reception* desk = st.desk.get()) desk->ReceptionFinished(st.receptionNumber);
    CustomerGuider* g = guider();
    NavigationMovement* m = Motor();
    if (m && g)
        m->Move(g->ExitPos(), [this] { OnExit(); });
    else
        OnExit();
}

void Behaviour_CheckOut::OnExit() {
    Reception::CustomerLeft();
    FinishTask();
}

void Behaviour_CheckOut::Disabled() {
    Unsubscribe();
    Behaviour::Disabled();
}

void Behaviour_CheckOut::Operations(engine::OperationTable& ops) {
    ops.Add("DropCoins", &Behaviour_CheckOut::DropCoins);
    ops.Add("SetCashMultiplier", &Behaviour_CheckOut::SetCashMultiplier);
}

}  // namespace game
