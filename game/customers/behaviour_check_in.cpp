#include "game/customers/behaviour_check_in.h"

#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_guider.h"
#include "game/customers/reception_check_in.h"

namespace game {

Reception_CheckIn* Behaviour_CheckIn::reception() const {
    return CustomerGuider::CheckIn();
}

void Behaviour_CheckIn::StartTask() {
    if (!st.manager) st.manager = engine::Ref<BehaviourManager>(GetComponent<BehaviourManager>());
    Reception_CheckIn* desk = reception();
    st.desk = engine::Ref<Reception_CheckIn>(desk);
    if (!desk) {
        // No desk in this world: the customer is let in at once.
        if (BehaviourManager* m = st.manager.get()) m->CallCheckInEvent();
        FinishTask();
        return;
    }
    desk->UpdatePositionEvent.Add(this, &Behaviour_CheckIn::UpdatePos);
    desk->NumberReceptionFinished.Add(this, &Behaviour_CheckIn::OnReception);
    st.receptionNumber = desk->GetNumber(this);
    UpdatePos();
}

void Behaviour_CheckIn::UpdatePos() {
    Reception_CheckIn* desk = st.desk.get();
    if (NavigationMovement* m = Motor(); m && desk) m->Move(desk->GetPosition(st.receptionNumber), nullptr);
}

void Behaviour_CheckIn::Unsubscribe() {
    if (Reception_CheckIn* desk = st.desk.get()) {
        desk->UpdatePositionEvent.Remove(this, &Behaviour_CheckIn::UpdatePos);
        desk->NumberReceptionFinished.Remove(this, &Behaviour_CheckIn::OnReception);
    }
}

void Behaviour_CheckIn::OnReception(int n) {
    if (n != st.receptionNumber) return;
    Unsubscribe();
    Reception_CheckIn* desk = st.desk.get();
    st.reached = false;
    if (NavigationMovement* m = Motor(); m && desk) {
        m->Move(desk->StandPos(), [this] { OnReach(); });
        // Someone still standing on the spot must not keep the desk blocked.
        Invoke("OnReach", kReachTimeout);
    } else {
        OnReach();
    }
    if (BehaviourManager* m = st.manager.get()) m->CallCheckInEvent();
}

void Behaviour_CheckIn::OnReach() {
    if (st.reached) return;
    st.reached = true;
    CancelInvoke("OnReach");
    Reception_CheckIn* desk = st.desk.get();
    Invoke("CheckedUp", desk ? desk->CustomerWaitDuration : 0.f);
}

void Behaviour_CheckIn::CheckedUp() {
    if (Reception_CheckIn* desk = st.desk.get()) desk->ReceptionFinished(st.receptionNumber);
    FinishTask();
}

void Behaviour_CheckIn::Disabled() {
    Unsubscribe();
    Behaviour::Disabled();
}

void Behaviour_CheckIn::Operations(engine::OperationTable& ops) {
    ops.Add("CheckedUp", &Behaviour_CheckIn::CheckedUp);
    ops.Add("OnReach", &Behaviour_CheckIn::OnReach);
}

}  // namespace game
