#include "game/workers/worker_spawner.h"

#include "engine/core/log.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/workers/ai_task_manager.h"

namespace game {

void WorkerSpawner::Unlock(bool unlock) {
    if (shopUnlockBool) shopUnlockBool->SetValue(unlock);
    if (!unlock) return;
    // One worker per spawner, however often it is unlocked.
    if (worker.Get()) return;
    AITaskManager* templ = workerTemplate.get();
    if (!templ) {
        engine::Log::Error("WorkerSpawner '" + Name() + "': workerTemplate is not set");
        return;
    }
    engine::Transform* at = spawnPoint.get();
    const engine::Vector3 position = at ? at->Position() : transform().Position();
    worker.Get() = engine::Ref<AITaskManager>(templ->Create(position));
    OnWorkerUnlocked(worker.Get().get());
}

void WorkerSpawner::JustUnlocked() {
    Unlock(true);
    AITaskManager* w = worker.Get().get();
    if (!w) return;
    CameraFocusManager::SetTemporaryFocus(&w->transform(), nullptr, true, kFocusDuration,
                                          CameraFocusManager::kDefaultAfterPanelDelay, engine::Vector3(0.f),
                                          kFocusSpeed);
    if (CameraController* c = CameraController::Instance) c->SetZoomAmount(kZoom, kFocusDuration);
}

}  // namespace game
