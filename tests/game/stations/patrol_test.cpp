// Patrols: resting at rest points, walking through the others without a
// pause while resting is on, pausing between points while it is off, and
// turning the model to face the walk.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/math/vector_ops.h"
#include "game/stations/patrol.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class PatrolTest : public GameTest {
protected:
    // A square loop of side 4 about (10, 0, 10).
    Patrol* Make(std::vector<int> restPoints, engine::Vector2 pause = {1.f, 1.f}) {
        engine::GameObject* g = h.Create("Hen");
        g->SetActive(false);
        g->transform().SetPosition({10, 0, 10});
        model = h.Create("Model", &g->transform());
        auto* p = g->AddComponent<Patrol>();
        p->moveSpeed = 4.f;
        p->rotationSpeed = 10.f;
        p->inBetweanPauseRange = pause;
        p->restPoints = std::move(restPoints);
        p->Graphics = engine::Ref<engine::Transform>(&model->transform());
        p->MovePoints = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
        g->SetActive(true);
        h.Step();
        return p;
    }
    static Vector3 At(const Patrol* p) { return p->transform().Position(); }
    // Steps until the patrol stops walking; false if it walks on past `limit` seconds.
    bool WalkUntilStopped(Patrol* p, float limit) {
        for (float t = 0.f; t < limit; t += engine::test::Harness::kFrameTime) {
            h.Step();
            if (!p->isMoving()) return true;
        }
        return false;
    }
    engine::GameObject* model = nullptr;
};

TEST_F(PatrolTest, StartsRestingAtItsFirstRestPoint) {
    Patrol* p = Make({1, 3});
    EXPECT_EQ(p->basePos(), Vector3(10, 0, 10));
    EXPECT_EQ(At(p), Vector3(14, 0, 10));
    EXPECT_FALSE(p->isMoving());
    EXPECT_TRUE(p->rest());
    EXPECT_EQ(p->currentPathIndex(), 2);
    h.StepSeconds(2.f);
    EXPECT_EQ(At(p), Vector3(14, 0, 10));
}

TEST_F(PatrolTest, WhileRestingItWalksThroughOtherPointsWithoutPausing) {
    Patrol* p = Make({0});
    p->SetPatrolPath();
    // Its first stop is the rest point, a whole lap on.
    ASSERT_TRUE(WalkUntilStopped(p, 4.f));
    EXPECT_LT(engine::math::Distance(At(p), {10, 0, 10}), 0.6f);
    EXPECT_EQ(p->currentPathIndex(), 1);
    // The model ends up facing forward at the rest point.
    h.StepSeconds(1.f);
    EXPECT_GT(engine::math::Dot(model->transform().Forward(), engine::kForward), 0.99f);
}

TEST_F(PatrolTest, MovingOnPausesBetweenPointsAndFacesTheMiddle) {
    Patrol* p = Make({0}, {1.f, 1.f});
    p->ShouldMove(true);
    EXPECT_FALSE(p->rest());
    ASSERT_TRUE(WalkUntilStopped(p, 2.f));
    EXPECT_LT(engine::math::Distance(At(p), {14, 0, 10}), 0.6f);
    // Walking along +x turned the model that way.
    EXPECT_GT(model->transform().Forward().x, 0.9f);
    h.StepSeconds(0.9f);
    EXPECT_FALSE(p->isMoving());
    EXPECT_LT(engine::math::Distance(At(p), {14, 0, 10}), 0.6f);
    // Facing its parent's origin, here the world's.
    const Vector3 toOrigin = engine::math::Normalize(-At(p));
    EXPECT_GT(engine::math::Dot(p->faceDirection(), toOrigin), 0.999f);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(p->isMoving());
}

TEST_F(PatrolTest, StoppingDuringAPauseWalksOnToTheNextRestPoint) {
    Patrol* p = Make({0, 2}, {1.f, 1.f});
    p->ShouldMove(true);
    ASSERT_TRUE(WalkUntilStopped(p, 2.f));
    h.Step();
    p->ShouldMove(false);
    EXPECT_TRUE(p->isMoving());
    ASSERT_TRUE(WalkUntilStopped(p, 2.f));
    EXPECT_LT(engine::math::Distance(At(p), {14, 0, 14}), 0.6f);
    h.StepSeconds(3.f);
    EXPECT_FALSE(p->isMoving());
}

TEST_F(PatrolTest, ARestPointThatClosesTheLoopIsRestedAt) {
    Patrol* p = Make({3});
    EXPECT_EQ(At(p), Vector3(10, 0, 14));
    EXPECT_EQ(p->currentPathIndex(), 0);
    p->SetPatrolPath();
    ASSERT_TRUE(WalkUntilStopped(p, 5.f));
    EXPECT_LT(engine::math::Distance(At(p), {10, 0, 14}), 0.6f);
}

TEST_F(PatrolTest, MoveToPointCallsBackOnArrival) {
    Patrol* p = Make({0});
    int arrived = 0;
    p->MoveToPoint({10, 0, 13}, [&] { ++arrived; });
    ASSERT_TRUE(WalkUntilStopped(p, 2.f));
    EXPECT_EQ(arrived, 1);
    h.StepSeconds(0.5f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(PatrolTest, RestPointsOutsideTheLoopSwitchItOffWithAnError) {
    for (std::vector<int> bad : {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{0, -1}}) {
        engine::LogCapture log;
        Patrol* p = Make(bad);
        EXPECT_TRUE(log.Contains("restPoints must list at least one index of its 4 MovePoints"));
        EXPECT_FALSE(p->IsEnabled());
        p->SetPatrolPath();
        h.StepSeconds(0.5f);
    }
}

}  // namespace
}  // namespace game::test
