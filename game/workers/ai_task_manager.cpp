#include "game/workers/ai_task_manager.h"

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/core/interfaces.h"
#include "game/customers/navigation_movement.h"
#include "game/items/container.h"
#include "game/workers/ai_task.h"

namespace game {

AITaskManager* AITaskManager::Create(engine::Vector3 Position) const {
    engine::GameObject* copy = engine::Runtime::Get().Instantiate(*gameObject());
    copy->transform().SetPosition(Position);
    auto* worker = copy->GetComponent<AITaskManager>();
    // The agent was made where the template stood: it starts where the worker does.
    if (NavigationMovement* m = worker->motor()) m->ResetState(Position);
    worker->Initiate();
    return worker;
}

void AITaskManager::Created() {
    live.container = engine::Ref<Container>(GetComponent<Container>());
    live.motor = engine::Ref<NavigationMovement>(GetComponent<NavigationMovement>());
    live.data = engine::Ref<AITaskData>(GetComponent<AITaskData>());
}

void AITaskManager::Initiate() {
    live.activated = true;
    for (auto& t : Tasks)
        if (AITask* task = t.get()) task->InitiateTask(motor(), container(), AIdata());
    Invoke("CheckTasks", kFirstCheckDelay);
}

void AITaskManager::CheckTasks() {
    for (auto& t : Tasks) {
        AITask* task = t.get();
        if (task && task->HasCondition()) {
            StartTask(task);
            return;
        }
    }
}

void AITaskManager::StartTask(AITask* Target) {
    AITask* old = live.current.get();
    if (Target == old) return;
    if (old) {
        old->FinishTask();
        old->live.running = false;
    }
    live.current = engine::Ref<AITask>(Target);
    if (Target) {
        Target->live.running = true;
        Target->StartTask();
    }
}

void AITaskManager::Tick() {
    if (!live.activated) return;
    if (AITask* task = live.current.get()) task->UpdateTask();
    CheckTasks();
    if (!live.current.get()) live.idle += engine::Time::DeltaTime();
}

void AITaskManager::Operations(engine::OperationTable& ops) {
    ops.Add("CheckTasks", &AITaskManager::CheckTasks);
}

}  // namespace game
