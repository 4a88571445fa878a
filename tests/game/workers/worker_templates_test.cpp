// The authored workers: each kind's task list, its carrying stack, and the
// shared speed and load values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_system.h"
#include "game/customers/navigation_movement.h"
#include "game/items/container.h"
#include "game/register.h"
#include "game/workers/ai_task_fill_hoarder.h"
#include "game/workers/ai_task_hunt.h"
#include "game/workers/ai_task_manager.h"
#include "game/workers/ai_task_target_check.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

class WorkerTemplateTest : public GameTest {
protected:
    WorkerTemplateTest() {
        RegisterGameTypes();
        engine::Resources::Store().SetRoot(CARRYALL_CONTENT_DIR);
        engine::NavGeometry floor;
        floor.AddWalkableQuad({-10, 0, -10}, {10, 0, 10});
        EXPECT_TRUE(h.Rt().Module<engine::NavSystem>().Bake(floor, {}));
    }
    static std::vector<std::string> TaskNames(AITaskManager* w) {
        std::vector<std::string> names;
        for (auto& t : w->Tasks) names.push_back(t ? t->ClassInfo().name : "none");
        return names;
    }
};

TEST_F(WorkerTemplateTest, EachKindHasItsTaskListInPriorityOrder) {
    using V = std::vector<std::string>;
    struct Case {
        const char* path;
        V tasks;
    };
    const V carrier{"AITask_TargetCheck", "AITask_EmptyHand", "AITask_FillHoarder", "AITask_GetItem"};
    for (const Case& c : {Case{"templates/workers/Cashier", {"AITask_Reception"}},
                          Case{"templates/workers/Host", {"AITask_Reception"}}, Case{"templates/workers/Waiter", carrier},
                          Case{"templates/workers/Runner", carrier},
                          Case{"templates/workers/Busser", {"AITask_PickWaste", "AITask_DispenceItem"}},
                          Case{"templates/workers/Hunter",
                               {"AITask_TargetCheck", "AITask_EmptyHand", "AITask_FillHoarder", "AITask_Hunt"}}}) {
        SCOPED_TRACE(c.path);
        auto* templ = engine::Resources::Template<AITaskManager>(c.path);
        ASSERT_NE(templ, nullptr);
        EXPECT_EQ(TaskNames(templ), c.tasks);
        AITaskManager* w = templ->Create({1.f, 0.f, 1.f});
        h.Step();
        ASSERT_NE(w->container(), nullptr);
        EXPECT_NE(w->container()->pack.get(), nullptr) << "a stack of its own";
        EXPECT_EQ(w->container()->GetInventory()->Maxcapacity(), 4);
        EXPECT_FLOAT_EQ(w->motor()->Speed(), 3.f);
        EXPECT_EQ(w->gameObject()->Tag(), "Container") << "zones see what it carries";
    }
    auto* waiter = engine::Resources::Template<AITaskManager>("templates/workers/Waiter");
    EXPECT_EQ(waiter->GetComponent<AITask_TargetCheck>()->targetHoarder, HoarderType::Shelf);
    EXPECT_FLOAT_EQ(waiter->GetComponent<AITask_FillHoarder>()->speedMultiplier, 1.2f);
    auto* runner = engine::Resources::Template<AITaskManager>("templates/workers/Runner");
    EXPECT_EQ(runner->GetComponent<AITask_TargetCheck>()->targetHoarder, HoarderType::Factory);
    auto* hunter = engine::Resources::Template<AITaskManager>("templates/workers/Hunter");
    EXPECT_EQ(hunter->GetComponent<AITask_TargetCheck>()->targetHoarder, HoarderType::Factory);
    EXPECT_FLOAT_EQ(hunter->GetComponent<AITask_Hunt>()->distanceFromTarget, 4.f);
    EXPECT_FLOAT_EQ(hunter->GetComponent<AITask_Hunt>()->updateRate, 0.5f);
}

TEST_F(WorkerTemplateTest, TheSharedLoadAndSpeedReachEveryHiredWorker) {
    AITaskManager* w = engine::Resources::Template<AITaskManager>("templates/workers/Runner")->Create({0, 0, 0});
    h.Step();
    engine::Resources::Load<ScriptableInt>("workers/WorkerCapacity")->SetValue(6);
    engine::Resources::Load<ScriptableFloat>("workers/WorkerSpeed")->SetValue(3.6f);
    h.Step();
    EXPECT_EQ(w->container()->GetInventory()->Maxcapacity(), 6);
    EXPECT_FLOAT_EQ(w->motor()->Agent()->speed, 3.6f);
}

}  // namespace
}  // namespace game::test
