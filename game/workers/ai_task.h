#pragma once
// One thing a worker can do. Its manager asks every frame whether it wants
// to run and drives the one that runs; tasks only walk the worker about and
// hand the target stand to each other, the stations' zones move the items.
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class AITaskData;
class AITaskManager;
class Container;
class IWorkerStand;
class NavigationMovement;

class AITask : public engine::Component {
public:
    // Held inline, and small enough to fit with its task's handle in the walker's callback.
    using Callback = engine::InlineFunction<void(), 48>;

    NavigationMovement* motor() const { return live.motor.get(); }
    Container* container() const { return live.container.get(); }
    AITaskData* data() const { return live.data.get(); }
    engine::Vector3 restPos() const { return live.restPos; }
    // True between its start and its finish by the manager.
    bool Running() const { return live.running; }

    virtual void InitiateTask(NavigationMovement* motor, Container* container, AITaskData* data);
    virtual bool HasCondition() = 0;
    virtual void StartTask() {}
    virtual void UpdateTask() {}
    virtual void FinishTask() {}

    // The stand the worker serves, or none; a stand that went away (destroyed,
    // or hidden with its area) is dropped here so nobody walks to nothing.
    IWorkerStand* Target() const;
    void ClearTarget() const;
    // A listed stand a worker can still use.
    static bool Usable(IWorkerStand* stand);
    // Where a worker stands at a stand: its first stand position, or the stand itself.
    static engine::Vector3 StandPos(IWorkerStand& stand, int index = 0);

protected:
    // A path walk; the callback runs only while this task still runs.
    void WalkTo(engine::Vector3 destination, Callback onReach = nullptr);

private:
    friend class AITaskManager;
    struct Live {
        engine::Ref<NavigationMovement> motor;
        engine::Ref<Container> container;
        engine::Ref<AITaskData> data;
        engine::Vector3 restPos{0.f};
        bool running = false;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
