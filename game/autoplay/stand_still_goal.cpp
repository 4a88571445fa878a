#include "game/autoplay/stand_still_goal.h"

#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/progression/auto_unlocker.h"
#include "game/workers/worker_spawner.h"

namespace game {

bool StandStillGoal::Condition(AutoplayView& view) {
    std::vector<WorkerSpawner*> spawners;
    view.Runtime().FindObjectsOfType(spawners);
    // Hired means bought: a worker that comes with the place does not count.
    int hired = 0;
    for (WorkerSpawner* s : spawners)
        if (s->WorkerRef() && !s->GetComponent<AutoUnlocker>()) ++hired;
    return hired >= hires_;
}

void StandStillGoal::Begin(AutoplayView&, Steering& steering) {
    steering.Stop();
}

}  // namespace game
