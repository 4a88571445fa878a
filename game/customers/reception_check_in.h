#pragma once
// The desk where customers are admitted: one at a time, at most one per
// receptRate seconds, and only while the place has room for another.
#include "engine/anim/animator.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/customers/reception.h"

namespace game {

class Reception_CheckIn : public Reception {
public:
    engine::Ref<engine::Transform> standPoint;
    float receptRate = 1.5f;
    engine::Ref<engine::Animator> anim;
    float CustomerWaitDuration = 0.6f;

    engine::Vector3 StandPos() const;

    int maximum() const override { return 4; }
    bool ReceptExtraCondition() override;
    void SendCustomer() override;
    void Animate();

    void Created() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::RuntimeOnly<float> preTime;
};

}  // namespace game
