#include "game/customers/behaviour_check_out_vip.h"

#include "engine/math/vector_ops.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_guider.h"
#include "game/customers/reception.h"

namespace game {

CustomerGuider* Behaviour_CheckOut_VIP::guider() const {
    return CustomerGuider::instance;
}

Reception* Behaviour_CheckOut_VIP::reception() const {
    return CustomerGuider::CheckOut();
}

void Behaviour_CheckOut_VIP::Initiate(NavigationMovement* m) {
    Behaviour::Initiate(m);
    st.itemBehaviour = engine::Ref<Behaviour_Sit>(GetComponent<Behaviour_Sit>());
    st.manager = engine::Ref<BehaviourManager>(GetComponent<BehaviourManager>());
}

void Behaviour_CheckOut_VIP::StartTask() {
    if (!st.manager) st.manager = engine::Ref<BehaviourManager>(GetComponent<BehaviourManager>());
    if (!st.itemBehaviour) st.itemBehaviour = engine::Ref<Behaviour_Sit>(GetComponent<Behaviour_Sit>());
    Reception* desk = reception();
    NavigationMovement* m = Motor();
    if (desk && m)
        m->Move(desk->QueenStandPos(), [this] { OnReach(); }, true, engine::Vector3(-1.f, 0.f, 0.f));
    else
        OnReach();
}

void Behaviour_CheckOut_VIP::OnReach() {
    if (BehaviourManager* m = st.manager.get()) m->CallFinishEvent();
    if (engine::ParticleSystem* p = ps.get()) {
        Reception* desk = reception();
        const engine::Vector3 here = transform().Position();
        const engine::Vector3 there = desk ? desk->WorkerStandPos() : here;
        p->transform().SetPosition(engine::math::Lerp(here, there, 0.5f) + engine::kUp * 2.5f);
        p->Play(true);
    }
    Invoke("OnDrop", 2.f);
}

void Behaviour_CheckOut_VIP::OnDrop() {
    if (engine::ParticleSystem* p = ps.get()) p->Stop(true);
    Behaviour_Sit* sit = st.itemBehaviour.get();
    if (Reception* desk = reception()) desk->ThrowCoin(sit ? sit->ReceptPrice() : 0, nullptr);
    CustomerGuider* g = guider();
    NavigationMovement* m = Motor();
    if (m && g)
        m->Move(g->ExitPos(), [this] { OnExit(); });
    else
        OnExit();
}

void Behaviour_CheckOut_VIP::OnExit() {
    Reception::CustomerLeft();
    FinishTask();
}

void Behaviour_CheckOut_VIP::Operations(engine::OperationTable& ops) {
    ops.Add("OnDrop", &Behaviour_CheckOut_VIP::OnDrop);
}

}  // namespace game
