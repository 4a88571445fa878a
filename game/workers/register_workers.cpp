#include "game/workers/register_workers.h"

#include "engine/content/registry.h"
#include "game/core/interfaces.h"
#include "game/workers/ai_task_dispence_item.h"
#include "game/workers/ai_task_empty_hand.h"
#include "game/workers/ai_task_fill_hoarder.h"
#include "game/workers/ai_task_get_item.h"
#include "game/workers/ai_task_hunt.h"
#include "game/workers/ai_task_manager.h"
#include "game/workers/ai_task_pick_waste.h"
#include "game/workers/ai_task_reception.h"
#include "game/workers/ai_task_target_check.h"
#include "game/workers/ai_task_wait.h"
#include "game/workers/worker_spawner.h"
#include "game/workers/worker_spawner_reception.h"

namespace game {

void RegisterWorkersTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<AITaskData>();
    TypeRegistry::RegisterComponent<AITaskManager>();
    TypeRegistry::RegisterComponent<AITask_TargetCheck>();
    TypeRegistry::RegisterComponent<AITask_GetItem>();
    TypeRegistry::RegisterComponent<AITask_FillHoarder>();
    TypeRegistry::RegisterComponent<AITask_EmptyHand>();
    TypeRegistry::RegisterComponent<AITask_DispenceItem>();
    TypeRegistry::RegisterComponent<AITask_PickWaste>();
    TypeRegistry::RegisterComponent<AITask_Hunt>();
    TypeRegistry::RegisterComponent<AITask_Reception>();
    TypeRegistry::RegisterComponent<AITask_Wait>();
    TypeRegistry::RegisterComponent<WorkerSpawner>();
    TypeRegistry::RegisterComponent<WorkerSpawner_Reception>();
}

}  // namespace game
