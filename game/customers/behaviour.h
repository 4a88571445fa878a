#pragma once
// One step of a customer's sequence. A step ends itself with FinishTask.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/customers/navigation_movement.h"

namespace game {


class Behaviour : public engine::Component {
public:
    engine::Event<> BehaviourCompleteEvent;

    NavigationMovement* Motor() const { return motor.Get().get(); }

    // Once, when the customer's object is first made.
    virtual void Initiate(NavigationMovement* m) { motor = engine::Ref<NavigationMovement>(m); }
    virtual void StartTask() = 0;
    virtual void UpdateTask() = 0;
    virtual void FinishTask() { BehaviourCompleteEvent.Invoke(); }

    // Delayed calls outlive a hidden object: a customer back in its pool
    // must not go on with the step it left.
    void Disabled() override { CancelInvoke(); }

protected:
    engine::RuntimeOnly<engine::Ref<NavigationMovement>> motor;
};

}  // namespace game
