// The walking component of customers and workers on a baked floor.
#include "game/customers/navigation_movement.h"

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/nav/nav_system.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class NavigationMovementTest : public GameTest {
protected:
    NavigationMovementTest() {
        engine::NavGeometry floor;
        floor.AddWalkableQuad({0, 0, 0}, {30, 0, 30});
        EXPECT_TRUE(h.Rt().Module<engine::NavSystem>().Bake(floor, {}));
    }
    NavigationMovement* Walker(Vector3 at, float walkSpeed = 4.f) {
        engine::GameObject* g = h.Create("Walker");
        g->SetActive(false);
        g->transform().SetPosition(at);
        engine::GameObject* model = h.Create("Model", &g->transform());
        auto* agent = g->AddComponent<engine::NavMeshAgent>();
        agent->acceleration = 100.f;
        agent->stoppingDistance = 0.1f;
        auto* m = g->AddComponent<NavigationMovement>();
        m->Graphic = engine::Ref<engine::Transform>(&model->transform());
        m->speed.value = walkSpeed;
        m->rotationSpeed = 20.f;
        g->SetActive(true);
        h.Step();
        return m;
    }
    // Steps until `done` or the time runs out; the seconds it took.
    float StepUntil(const std::function<bool()>& done, float limit = 20.f) {
        float t = 0.f;
        while (!done() && t < limit) {
            h.Step();
            t += engine::test::Harness::kFrameTime;
        }
        return t;
    }
    static Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }
};

TEST_F(NavigationMovementTest, APathMoveArrivesOnceAndTellsItsListeners) {
    NavigationMovement* m = Walker({2, 0, 2});
    std::vector<bool> moves;
    m->onMove().Subscribe([&](bool moving) { moves.push_back(moving); });
    int reached = 0;
    m->Move({12, 0, 2}, [&] { ++reached; }, true, engine::kBack);
    EXPECT_TRUE(m->MovingInPath());
    StepUntil([&] { return reached > 0; });
    ASSERT_EQ(reached, 1);
    EXPECT_LT(engine::math::Distance(Flat(m->transform().Position()), Vector3(12, 0, 2)), 0.3f);
    h.StepSeconds(1.f);
    EXPECT_EQ(reached, 1) << "called once";
    EXPECT_EQ(moves, (std::vector<bool>{true, false}));
    // Turned to the arrival look direction.
    EXPECT_GT(engine::math::Dot(m->Graphic->Forward(), engine::kBack), 0.99f);
}

TEST_F(NavigationMovementTest, AMoveToTheSameSpotAfterArrivingStillCallsBack) {
    NavigationMovement* m = Walker({2, 0, 2});
    int first = 0, again = 0;
    m->Move({8, 0, 8}, [&] { ++first; });
    StepUntil([&] { return first > 0; });
    ASSERT_EQ(first, 1);
    m->Move({8.1f, 0, 8.1f}, [&] { ++again; });
    h.StepSeconds(0.5f);
    EXPECT_EQ(again, 1) << "whoever waits on it is not stalled";
    EXPECT_EQ(first, 1);
}

TEST_F(NavigationMovementTest, ABodyStandingOnTheSpotStillLetsTheMoveArrive) {
    NavigationMovement* standing = Walker({10, 0, 10});
    NavigationMovement* m = Walker({2, 0, 10});
    standing->Agent()->avoidancePriority = 0;
    int reached = 0;
    m->Move({10, 0, 10}, [&] { ++reached; });
    const float t = StepUntil([&] { return reached > 0; }, 10.f);
    EXPECT_EQ(reached, 1) << "held next to the spot, it counts as there";
    EXPECT_LT(t, 8.f);
    EXPECT_LT(engine::math::Distance(Flat(m->transform().Position()), Vector3(10, 0, 10)), 1.f);
}

TEST_F(NavigationMovementTest, OnlyTheNewestCallbackIsCalled) {
    struct Case {
        const char* what;
        Vector3 second;
    };
    for (Case c : {Case{"another place", {4, 0, 14}}, Case{"the same place while walking", {14.1f, 0, 4}}}) {
        NavigationMovement* m = Walker({2, 0, 4});
        int old = 0, newest = 0;
        m->Move({14, 0, 4}, [&] { ++old; });
        h.StepSeconds(0.5f);
        m->Move(c.second, [&] { ++newest; });
        StepUntil([&] { return newest > 0; });
        h.StepSeconds(1.f);
        EXPECT_EQ(old, 0) << c.what;
        EXPECT_EQ(newest, 1) << c.what;
        // A callback that moves again gets its own call on the next arrival.
        int chained = 0;
        m->Move({2, 0, 2}, [&] { m->Move({6, 0, 2}, [&] { ++chained; }); });
        StepUntil([&] { return chained > 0; });
        EXPECT_EQ(chained, 1) << c.what;
        h.Rt().Destroy(m->gameObject());
        h.Step();
    }
}

TEST_F(NavigationMovementTest, APathMoveAfterAStraightLineStartsFromWhereTheLineEnded) {
    NavigationMovement* m = Walker({2, 0, 2});
    bool lined = false, walked = false;
    m->Move({8, 0, 2}, [&] { lined = true; }, false);
    EXPECT_FALSE(m->Agent()->updatePosition) << "the line moves the transform itself";
    StepUntil([&] { return lined; });
    ASSERT_TRUE(lined);
    const Vector3 lineEnd = m->transform().Position();
    EXPECT_GT(lineEnd.x, 7.f);
    m->Move({8, 0, 10}, [&] { walked = true; });
    h.StepSeconds(0.05f);
    EXPECT_LT(engine::math::Distance(Flat(m->transform().Position()), Flat(lineEnd)), 0.5f)
        << "the agent was warped to the line's end, not left where it started";
    StepUntil([&] { return walked; });
    EXPECT_TRUE(walked);
}

TEST_F(NavigationMovementTest, AStraightLineTakesTheSameTimeAtAnyFrameRate) {
    float seconds[2];
    int i = 0;
    for (float dt : {1.f / 30.f, 1.f / 120.f}) {
        NavigationMovement* m = Walker({2, 0, 20}, 3.f);
        bool done = false;
        m->Move({12, 0, 20}, [&] { done = true; }, false);
        float t = 0.f;
        while (!done && t < 20.f) {
            h.Rt().RunFrames(1, dt);
            t += dt;
        }
        ASSERT_TRUE(done);
        seconds[i++] = t;
        h.Rt().Destroy(m->gameObject());
        h.Step();
    }
    EXPECT_NEAR(seconds[0], seconds[1], 0.1f);
    EXPECT_GT(seconds[0], 2.5f) << "about 10 units at 3 per second";
}

TEST_F(NavigationMovementTest, AStraightLineAlwaysStepsOnceUnlessAlreadyThere) {
    NavigationMovement* m = Walker({5, 0, 5}, 3.f);
    int reached = 0;
    m->Move({5.2f, 0, 5}, [&] { ++reached; }, false);
    h.Step();
    EXPECT_NEAR(m->transform().Position().x, 5.f + 3.f * engine::test::Harness::kFrameTime, 1e-3f);
    h.Step(2);
    EXPECT_EQ(reached, 1);
    const Vector3 here = m->transform().Position();
    m->Move(here, [&] { ++reached; }, false);
    h.Step();
    EXPECT_EQ(reached, 2) << "a target at the character ends at once, still calling back";
    EXPECT_EQ(m->transform().Position(), here);
}

TEST_F(NavigationMovementTest, ALockTargetWinsOverTheWalkingAndArrivalDirections) {
    NavigationMovement* m = Walker({2, 0, 2});
    engine::GameObject* target = h.Create("Target");
    target->transform().SetPosition({2, 5, 25});
    m->SetLockTarget(&target->transform());
    bool done = false;
    m->Move({12, 0, 2}, [&] { done = true; }, true, engine::kBack);
    h.StepSeconds(1.f);
    const Vector3 toTarget =
        engine::math::Normalize(Flat(target->transform().Position() - m->transform().Position()));
    EXPECT_GT(engine::math::Dot(m->Graphic->Forward(), toTarget), 0.95f);
    StepUntil([&] { return done; });
    h.StepSeconds(0.5f);
    EXPECT_LT(engine::math::Dot(m->Graphic->Forward(), engine::kBack), 0.5f);
    m->SetLockTarget(nullptr);
    h.StepSeconds(1.f);
    EXPECT_GT(engine::math::Dot(m->Graphic->Forward(), engine::kBack), 0.99f);
}

TEST_F(NavigationMovementTest, AChangedSharedSpeedDropsTheMultiplier) {
    auto* shared = MakeAsset<ScriptableFloat>("values/WorkerSpeed");
    shared->SetValue(2.f);
    engine::GameObject* g = h.Create("Walker");
    g->SetActive(false);
    g->AddComponent<engine::NavMeshAgent>();
    auto* m = g->AddComponent<NavigationMovement>();
    m->speed.isScriptable = true;
    m->speed.scrValue = shared;
    g->SetActive(true);
    h.Step();
    EXPECT_FLOAT_EQ(m->Agent()->speed, 2.f);
    m->SetSpeedMultiplier(1.5f);
    EXPECT_FLOAT_EQ(m->Agent()->speed, 3.f);
    shared->SetValue(4.f);
    EXPECT_FLOAT_EQ(m->Agent()->speed, 4.f);
}

}  // namespace
}  // namespace game::test
