#include "game/customers/reception_check_in.h"

#include "engine/core/time.h"
#include "game/customers/customer_spawner.h"

namespace game {

engine::Vector3 Reception_CheckIn::StandPos() const {
    engine::Transform* t = standPoint.get();
    return t ? t->Position() : transform().Position();
}

void Reception_CheckIn::Created() {
    // The first admission is not held back.
    preTime = -1.f - receptRate;
}

bool Reception_CheckIn::ReceptExtraCondition() {
    return engine::Time::GameTimeF() - preTime >= receptRate && CustomerSpawner::CanSendCustomer();
}

void Reception_CheckIn::SendCustomer() {
    Reception::SendCustomer();
    preTime = engine::Time::GameTimeF();
    Invoke("Animate", 0.9f);
}

void Reception_CheckIn::Animate() {
    if (engine::Animator* a = anim.get()) a->SetTrigger("Write");
}

void Reception_CheckIn::Operations(engine::OperationTable& ops) {
    AddOperations(ops);
    ops.Add("Animate", &Reception_CheckIn::Animate);
}

void Reception_CheckIn::Fields(engine::FieldVisitor& v) {
    Reception::Fields(v);
    v.Field("standPoint", standPoint);
    v.Field("receptRate", receptRate);
    v.Field("anim", anim);
    v.Field("CustomerWaitDuration", CustomerWaitDuration);
}

}  // namespace game
