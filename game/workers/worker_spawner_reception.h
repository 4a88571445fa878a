#pragma once
// A worker spawner whose worker staffs a desk.
#include "engine/core/fields.h"
#include "game/customers/reception.h"
#include "game/workers/worker_spawner.h"

namespace game {


class WorkerSpawner_Reception : public WorkerSpawner {
public:
    engine::Ref<Reception> targetReception;

    void OnWorkerUnlocked(AITaskManager* worker) override;
    void Fields(engine::FieldVisitor& v) override {
        WorkerSpawner::Fields(v);
        v.Field("targetReception", targetReception);
    }
};

}  // namespace game
