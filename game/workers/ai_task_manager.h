#pragma once
// A worker's ordered task list: every frame the current task runs, then the
// first task in the list whose condition holds becomes the current one.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/workers/ai_task.h"

namespace game {

class AITaskData;
class Container;
class NavigationMovement;

class AITaskManager : public engine::Component {
public:
    static constexpr float kFirstCheckDelay = 0.5f;

    // In priority order.
    std::vector<engine::Ref<AITask>> Tasks;

    // Called on a template: a new worker (workers are not pooled) at Position, initiated.
    AITaskManager* Create(engine::Vector3 Position) const;
    void Initiate();
    void CheckTasks();
    void StartTask(AITask* Target);

    AITask* CurrentTask() const { return live.current.get(); }
    AITaskData* AIdata() const { return live.data.get(); }
    NavigationMovement* motor() const { return live.motor.get(); }
    Container* container() const { return live.container.get(); }
    bool AIActivated() const { return live.activated; }
    // Seconds so far, in total, with no current task.
    float IdleSeconds() const { return live.idle; }

    void Created() override;
    void Tick() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override { v.Field("Tasks", Tasks); }

private:
    struct Live {
        engine::Ref<AITask> current;
        engine::Ref<NavigationMovement> motor;
        engine::Ref<Container> container;
        engine::Ref<AITaskData> data;
        bool activated = false;
        float idle = 0.f;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
