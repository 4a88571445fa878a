#pragma once
// Walks after a target and stops a set distance short of it, slowing down
// as it gets close.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"

namespace game {

class TargetFollower : public engine::Component {
public:
    float targetDistance = 1.f;
    float speed = 3.f;
    engine::Ref<engine::Transform> target;
    bool moveLock = false;

    void SetTarget(engine::Transform* t) {
        target = t;
        moveLock = false;
    }
    void LockMovement(bool lock) { moveLock = lock; }

    void PhysicsTick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("targetDistance", targetDistance);
        v.Field("speed", speed);
        v.Field("target", target);
        v.Field("moveLock", moveLock);
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("LockMovement", &TargetFollower::LockMovement); }
};

}  // namespace game
