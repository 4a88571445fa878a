#include "game/workers/worker_spawner_reception.h"

#include "game/customers/reception.h"
#include "game/workers/ai_task_manager.h"

namespace game {

void WorkerSpawner_Reception::OnWorkerUnlocked(AITaskManager* worker) {
    if (!worker) return;
    if (AITaskData* d = worker->AIdata()) d->TargetReception = targetReception;
}

}  // namespace game
