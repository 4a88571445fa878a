// The task list: the first task whose condition holds runs; switching
// finishes the old task before the new one starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/vector_ops.h"
#include "game/workers/ai_task.h"
#include "game/workers/ai_task_wait.h"
#include "tests/game/workers/workers_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// A task whose condition the test sets, writing down what its manager does with it.
struct ProbeTask : AITask {
    std::string label;
    bool want = false;
    std::vector<std::string>* log = nullptr;
    bool HasCondition() override { return want; }
    void StartTask() override { log->push_back("start " + label); }
    void UpdateTask() override { ++updates; }
    void FinishTask() override { log->push_back("finish " + label); }
    int updates = 0;
};

class TaskManagerTest : public test::WorkersTest {
protected:
    TaskManagerTest() {
        templ = WorkerTemplate("Probe", 4, [&](engine::GameObject* g, AITaskManager* m) {
            for (const char* l : {"high", "low"}) {
                auto* t = AddTask<ProbeTask>(g, m);
                t->label = l;
                t->log = &log;
            }
        });
    }
    ProbeTask* Task(AITaskManager* w, int i) { return static_cast<ProbeTask*>(w->Tasks[static_cast<size_t>(i)].get()); }

    AITaskManager* templ = nullptr;
    std::vector<std::string> log;
};

TEST_F(TaskManagerTest, NoTrueConditionLeavesTheWorkerIdleWhereItStands) {
    AITaskManager* w = Hire(templ, {3, 0, 2});
    EXPECT_TRUE(w->AIActivated());
    EXPECT_EQ(w->AIdata(), w->GetComponent<AITaskData>());
    h.StepSeconds(2.f);
    EXPECT_EQ(w->CurrentTask(), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(w->IdleSeconds(), 2.f, 0.1f);
    EXPECT_LT(Flat(w->transform().Position(), {3, 0, 2}), 0.05f);
}

TEST_F(TaskManagerTest, TheFirstTrueTaskRunsAndAHigherOneTakesOverAfterTheOldFinishes) {
    AITaskManager* w = Hire(templ, {0, 0, 0});
    ProbeTask* high = Task(w, 0);
    ProbeTask* low = Task(w, 1);
    low->want = true;
    h.Step(3);
    EXPECT_EQ(w->CurrentTask(), low);
    EXPECT_TRUE(low->Running());
    EXPECT_GT(low->updates, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"start low"})) << "re-selecting the current task does nothing";

    high->want = true;
    h.Step();
    EXPECT_EQ(w->CurrentTask(), high);
    EXPECT_EQ(log, (std::vector<std::string>{"start low", "finish low", "start high"}));
    EXPECT_FALSE(low->Running());

    // A current task whose condition goes false keeps running until another takes over.
    high->want = false;
    low->want = false;
    h.Step(5);
    EXPECT_EQ(w->CurrentTask(), high);
    low->want = true;
    h.Step();
    EXPECT_EQ(w->CurrentTask(), low) << "the first satisfied task runs, even further down";
    EXPECT_EQ(log.back(), "start low");
    EXPECT_EQ(log[log.size() - 2], "finish high");
    const float idle = w->IdleSeconds();
    h.StepSeconds(1.f);
    EXPECT_EQ(w->IdleSeconds(), idle) << "a worker with a task is not idle";
}

TEST_F(TaskManagerTest, TheTemplateStaysInertAndEachHireIsItsOwnWorker) {
    Task(templ, 1)->want = true;
    AITaskManager* a = Hire(templ, {-2, 0, 0});
    AITaskManager* b = Hire(templ, {2, 0, 0});
    h.Step(2);
    EXPECT_NE(a, b);
    EXPECT_FALSE(templ->AIActivated());
    EXPECT_EQ(templ->CurrentTask(), nullptr);
    EXPECT_EQ(a->CurrentTask(), Task(a, 1));
    EXPECT_EQ(b->CurrentTask(), Task(b, 1));
    EXPECT_EQ(Task(a, 0)->restPos(), Vector3(-2, 0, 0)) << "rest is where the worker was hired";
}

TEST_F(TaskManagerTest, WaitStopsTheWorkerWhereItIs) {
    AITaskManager* w = Hire(WorkerTemplate("Musician", 4,
                                           [&](engine::GameObject* g, AITaskManager* m) {
                                               auto* busy = AddTask<ProbeTask>(g, m);
                                               busy->label = "busy";
                                               busy->log = &log;
                                               busy->want = true;
                                               AddTask<AITask_Wait>(g, m);
                                           }),
                            {1, 0, 1});
    h.Step();
    w->motor()->Move({9, 0, 9}, nullptr);
    h.StepSeconds(0.4f);
    ASSERT_GT(Flat(w->transform().Position(), {1, 0, 1}), 0.3f) << "walking while busy";
    Task(w, 0)->want = false;
    h.Step();
    const Vector3 stopped = w->transform().Position();
    h.StepSeconds(2.f);
    EXPECT_LT(Flat(w->transform().Position(), stopped), 0.3f);
    EXPECT_FALSE(w->motor()->IsMoving());
}

}  // namespace
}  // namespace game
