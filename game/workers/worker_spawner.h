#pragma once
// A hired worker behind an unlockable area: unlocked, it makes the worker
// from its template; bought just now, the camera also looks at the new worker.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"
#include "game/workers/ai_task_manager.h"

namespace game {


class WorkerSpawner : public engine::Component, public IUnlockable {
public:
    static constexpr float kFocusDuration = 2.4f;
    static constexpr float kFocusSpeed = 2.5f;
    static constexpr float kZoom = 0.75f;

    engine::Ref<AITaskManager> workerTemplate;
    ScriptableBool* shopUnlockBool = nullptr;
    engine::Ref<engine::Transform> spawnPoint;

    AITaskManager* WorkerRef() const { return worker.Get().get(); }

    // --- IUnlockable ---
    void Unlock(bool unlock) override;
    void JustUnlocked() override;
    virtual void OnWorkerUnlocked(AITaskManager* worker) { (void)worker; }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("workerTemplate", workerTemplate);
        v.Field("shopUnlockBool", shopUnlockBool);
        v.Field("spawnPoint", spawnPoint);
    }

private:
    engine::RuntimeOnly<engine::Ref<AITaskManager>> worker;
};

}  // namespace game
