// Hiring: a spawner makes its worker once, mirrors the unlock for the shop,
// and a worker bought just now is shown by the camera.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/customers/reception.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/workers/ai_task_reception.h"
#include "game/workers/ai_task_wait.h"
#include "game/workers/worker_spawner.h"
#include "game/workers/worker_spawner_reception.h"
#include "tests/game/workers/workers_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class WorkerSpawnerTest : public test::WorkersTest {
protected:
    WorkerSpawnerTest() {
        templ = WorkerTemplate("Musician", 4, [&](engine::GameObject* g, AITaskManager* m) {
            AddTask<AITask_Wait>(g, m);
        });
        unlocked = MakeAsset<ScriptableBool>("workers/MusicianUnlocked");
    }
    template <class S>
    S* Spawner(Vector3 at, engine::Transform* point = nullptr) {
        auto* s = h.Create("Spawner")->AddComponent<S>();
        s->transform().SetPosition(at);
        s->workerTemplate = engine::Ref<AITaskManager>(templ);
        s->shopUnlockBool = unlocked;
        s->spawnPoint = engine::Ref<engine::Transform>(point);
        return s;
    }
    int Workers() { return static_cast<int>(h.Rt().FindObjectsOfType<AITaskManager>().size()); }

    AITaskManager* templ = nullptr;
    ScriptableBool* unlocked = nullptr;
};

TEST_F(WorkerSpawnerTest, UnlockMakesOneWorkerAtTheSpawnPointAndLockingKeepsIt) {
    engine::GameObject* point = h.Create("Point");
    point->transform().SetPosition({4, 0, -3});
    auto* s = Spawner<WorkerSpawner>({0, 0, 0}, &point->transform());
    s->Unlock(false);
    EXPECT_EQ(s->WorkerRef(), nullptr);
    EXPECT_FALSE(unlocked->Value());
    s->Unlock(true);
    ASSERT_NE(s->WorkerRef(), nullptr);
    EXPECT_TRUE(unlocked->Value());
    EXPECT_TRUE(s->WorkerRef()->AIActivated());
    AITaskManager* first = s->WorkerRef();
    s->Unlock(true);
    EXPECT_EQ(s->WorkerRef(), first) << "a second unlock hires nobody twice";
    h.StepSeconds(1.f);
    EXPECT_LT(Flat(first->transform().Position(), {4, 0, -3}), 0.1f);
    s->Unlock(false);
    h.Step();
    EXPECT_FALSE(unlocked->Value());
    EXPECT_EQ(s->WorkerRef(), first);
    EXPECT_EQ(Workers(), 1);
}

TEST_F(WorkerSpawnerTest, AReceptionistsSpawnerGivesItsWorkerTheDesk) {
    engine::GameObject* d = h.Create("Desk");
    auto* desk = d->AddComponent<Reception>();
    templ = WorkerTemplate("Cashier", 4, [&](engine::GameObject* g, AITaskManager* m) {
        AddTask<AITask_Reception>(g, m);
    });
    auto* s = Spawner<WorkerSpawner_Reception>({2, 0, 2});
    s->targetReception = engine::Ref<Reception>(desk);
    s->Unlock(true);
    EXPECT_EQ(s->WorkerRef()->AIdata()->TargetReception.get(), desk);
    h.Step(2);
    EXPECT_NE(desk->Receptionist(), nullptr);
    EXPECT_TRUE(desk->CanRecept());
}

TEST_F(WorkerSpawnerTest, AWorkerBoughtJustNowIsFocusedForTwoPointFourSecondsWhileTheViewZooms) {
    engine::GameObject* rig = h.Create("Camera Rig");
    rig->SetActive(false);
    engine::GameObject* cam = h.Create("Camera", &rig->transform());
    cam->AddComponent<engine::Camera>();
    auto* controller = rig->AddComponent<CameraController>();
    controller->zoomCam = engine::Ref<engine::Transform>(&cam->transform());
    auto* focus = rig->AddComponent<CameraFocusManager>();
    rig->SetActive(true);
    h.Step();
    auto* s = Spawner<WorkerSpawner>({6, 0, 6});
    s->JustUnlocked();
    h.Step();
    ASSERT_NE(s->WorkerRef(), nullptr);
    EXPECT_TRUE(focus->IsFocusing());
    EXPECT_EQ(focus->FocusTarget(), &s->WorkerRef()->transform());
    EXPECT_FLOAT_EQ(controller->TargetZoom(), 0.75f);
    h.StepSeconds(2.2f);
    EXPECT_TRUE(focus->IsFocusing());
    h.StepSeconds(0.4f);
    EXPECT_FALSE(focus->IsFocusing());
    EXPECT_FLOAT_EQ(controller->TargetZoom(), 1.f);
}

}  // namespace
}  // namespace game
