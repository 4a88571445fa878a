#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/debug_draw.h"
#include "engine/core/log.h"
#include "tests/engine/nav/nav_test_support.h"

namespace engine {
namespace {

using test::Floor;
using test::SpawnAgent;
using test::WalkUntilArrived;

// Leaves the bake to each test, because some need a blocked or divided floor and others must spawn
// an agent or load a scene before there is a mesh.
class NavAgentTest : public ::testing::Test {
protected:
    // The block is an obstacle that paths can go round, while the wall cuts the floor in two. This
    // has to return void because ASSERT_TRUE leaves the function with a plain return.
    void Bake(bool block = false, bool wall = false) {
        ASSERT_TRUE(NavSystem::Get().Bake(Floor(block, wall), {}));
    }
    // Sends two agents to each other's places for ten seconds; their closest approach.
    float ClosestWhileSwapping(NavMeshAgent* a, NavMeshAgent* b) {
        h.Step(1);
        const Vector3 pa = a->transform().Position(), pb = b->transform().Position();
        // Rounding z puts both goals on the same line: starts at z 10 and 10.1 both give a goal at
        // z 10. The agents then have to meet nearly head on instead of passing in separate lanes.
        a->SetDestination({pb.x, 0, std::round(pb.z)});
        b->SetDestination({pa.x, 0, std::round(pa.z)});
        float closest = std::numeric_limits<float>::max();
        for (int i = 0; i < 60 * 10; ++i) {
            h.Step(1);
            const Vector3 d = a->transform().Position() - b->transform().Position();
            // Height is left out, so only the gap on the ground counts towards the closest
            // approach.
            closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
        }
        return closest;
    }
    // The test framework builds a new fixture for each test, so every test here starts with its
    // own harness.
    test::Harness h;
};

TEST_F(NavAgentTest, ArrivesWithinStoppingDistanceAndStops) {
    Bake(true);
    for (float stopping : {0.f, 1.5f}) {
        NavMeshAgent* a = SpawnAgent(h, {2, 0, 10});
        a->stoppingDistance = stopping;
        h.Step(1);
        ASSERT_TRUE(a->SetDestination({18, 0, 10}));
        // The request is accepted at once but the path comes later, so right after the call there
        // is a pending request and no path.
        EXPECT_TRUE(a->PathPending());
        EXPECT_FALSE(a->HasPath());
        for (int i = 0; i < 10 && a->PathPending(); ++i) h.Step(1);
        ASSERT_FALSE(a->PathPending());
        ASSERT_TRUE(a->HasPath());
        EXPECT_EQ(a->Status(), PathStatus::Complete);
        // Measured along the corridor round the block, not straight across.
        const float expected =
            NavSystem::Get().Mesh()->CalculatePath(a->transform().Position(), {18, 0, 10}).Length();
        EXPECT_NEAR(a->RemainingDistance(), expected, 0.5f);
        // The straight line is only 16 long, so a figure above 20 shows that the detour round the
        // block is being counted.
        EXPECT_GT(a->RemainingDistance(), 20.f);

        ASSERT_TRUE(WalkUntilArrived(h, *a, 15.f)) << "stopping " << stopping;
        const Vector3 there = a->transform().Position();
        // The agent should rest about the stopping distance short of the goal: on the spot for 0,
        // and 1.5 away for 1.5.
        EXPECT_NEAR(glm::distance(there, Vector3(18, 0, 10)), stopping, 0.25f);
        h.StepSeconds(1.f);
        EXPECT_LT(glm::length(a->Velocity()), 1e-3f);
        EXPECT_LT(glm::distance(a->transform().Position(), there), 0.05f) << "kept walking after arrival";
        EXPECT_LE(a->RemainingDistance(), stopping + 1e-3f);
        // Arriving does not drop the path, so HasPath alone cannot tell whether an agent is still
        // walking.
        EXPECT_TRUE(a->HasPath());
        // The next round spawns at the same place, so this agent is removed first and given a
        // frame to go.
        Destroy(a->gameObject());
        h.Step(1);
    }
}

TEST_F(NavAgentTest, WarpSnapsToTheMeshAndANewDestinationStartsFromThere) {
    Bake();
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 2});
    h.Step(1);
    a->SetDestination({18, 0, 2});
    h.StepSeconds(0.5f);

    // The requested height is 0.3 above the floor; the agent should end up on the mesh surface,
    // close to y 0.
    EXPECT_TRUE(a->Warp({15, 0.3f, 15}));
    EXPECT_FALSE(a->HasPath()) << "warp drops the path";
    EXPECT_NEAR(a->transform().Position().x, 15.f, 1e-3f);
    EXPECT_NEAR(a->transform().Position().y, 0.f, 0.15f);
    {
        // The capture covers just these two refused warps, one too far from the mesh and one not a
        // number, and expects one line from each. A refused warp must also leave the agent where
        // it was.
        LogCapture log;
        EXPECT_FALSE(a->Warp({60, 0, 60}));
        EXPECT_FALSE(a->Warp({std::nanf(""), 0, 0}));
        EXPECT_EQ(log.Lines().size(), 2u);
    }
    EXPECT_NEAR(a->transform().Position().x, 15.f, 1e-3f);

    ASSERT_TRUE(a->SetDestination({15, 0, 5}));
    ASSERT_TRUE(WalkUntilArrived(h, *a, 6.f));
    EXPECT_LT(glm::distance(a->transform().Position(), Vector3(15, 0, 5)), 0.1f);
}

TEST_F(NavAgentTest, TwoAgentsCrossingKeepApart) {
    Bake();
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 10});
    NavMeshAgent* b = SpawnAgent(h, {18, 0, 10.1f});
    // Avoidance may let the agents squeeze together a little, so the limit is 80% of their
    // combined radii and not the full sum.
    EXPECT_GT(ClosestWhileSwapping(a, b), (a->radius + b->radius) * 0.8f);
    EXPECT_LT(glm::distance(a->transform().Position(), Vector3(18, 0, 10)), 0.3f);
    EXPECT_LT(glm::distance(b->transform().Position(), Vector3(2, 0, 10)), 0.3f);
}

TEST_F(NavAgentTest, UnreachableDestinationGivesAPartialPathToTheNearestReachablePoint) {
    Bake(false, true);
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 10});
    h.Step(1);
    ASSERT_TRUE(a->SetDestination({18, 0, 10}));
    for (int i = 0; i < 10 && a->PathPending(); ++i) h.Step(1);
    ASSERT_FALSE(a->PathPending());
    EXPECT_EQ(a->Status(), PathStatus::Partial);
    EXPECT_TRUE(a->HasPath());
    // The corridor ends at the wall's near side (x = 9.75 less the radius).
    const float toWall = 9.75f - 0.4f - 2.f;
    h.Step(2);
    // Distance left plus distance already walked should equal the whole corridor, 9.75 - 0.4 - 2 =
    // 7.35, however far the agent has got in these frames.
    EXPECT_NEAR(a->RemainingDistance() + (a->transform().Position().x - 2.f), toWall, 0.35f);
    ASSERT_TRUE(WalkUntilArrived(h, *a, 6.f));
    // Straight across to the wall: the point nearest the destination.
    EXPECT_NEAR(a->transform().Position().x, 9.75f - 0.4f, 0.2f);
    EXPECT_NEAR(a->transform().Position().z, 10.f, 0.2f);
    // Reaching the end of a partial path counts as arriving, but the status stays Partial, so a
    // caller can still tell that the real goal was not reached.
    EXPECT_EQ(a->Status(), PathStatus::Partial);
    EXPECT_NEAR(a->Destination().x, 18.f, 0.01f) << "the destination stays what was asked";
}

TEST_F(NavAgentTest, DestinationOffTheMeshIsInvalidAndSaysSo) {
    Bake();
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 2});
    h.Step(1);
    for (Vector3 bad : {Vector3(60, 0, 60), Vector3(std::nanf(""), 0, 0)}) {
        LogCapture log;
        EXPECT_FALSE(a->SetDestination(bad));
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(a->Status(), PathStatus::Invalid);
        EXPECT_FALSE(a->PathPending());
        EXPECT_FALSE(a->HasPath());
        // An invalid request reads as infinitely far away, so a check against the stopping
        // distance cannot take it for an arrival. Once the path is reset the distance reads 0,
        // because nothing is being asked for.
        EXPECT_TRUE(std::isinf(a->RemainingDistance()));
        h.Step(5);
        EXPECT_NEAR(a->transform().Position().x, 2.f, 1e-3f);
    }
    a->ResetPath();
    EXPECT_EQ(a->RemainingDistance(), 0.f);
}

TEST_F(NavAgentTest, StoppedAgentKeepsItsPathAndResumes) {
    Bake();
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 2});
    h.Step(1);
    a->SetDestination({18, 0, 2});
    h.StepSeconds(1.f);
    a->SetStopped(true);
    h.StepSeconds(0.2f);  // it may coast a little while braking
    // The reference position is taken after the braking time, so coasting is not counted as
    // movement while stopped.
    const Vector3 held = a->transform().Position();
    h.StepSeconds(1.f);
    EXPECT_LT(glm::distance(a->transform().Position(), held), 0.02f);
    EXPECT_TRUE(a->IsStopped());
    EXPECT_TRUE(a->HasPath());
    // No new destination is given here: the walk has to go on from the path that was kept.
    a->SetStopped(false);
    EXPECT_TRUE(WalkUntilArrived(h, *a, 8.f));
}

TEST_F(NavAgentTest, WithUpdatePositionOffTheAgentFollowsItsObjectAndIsWarpedBack) {
    Bake();
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 2});
    GameObject* seat = h.Create("seat");
    seat->transform().SetPosition({10, 0, 10});
    h.Step(1);
    // Position updates go off before the object is attached to the seat; otherwise the agent could
    // pull it back towards its own place on the mesh.
    a->SetUpdatePosition(false);
    a->transform().SetParent(&seat->transform(), false);
    a->transform().SetLocalPosition({0, 0, 0});
    h.Step(5);
    EXPECT_NEAR(a->transform().Position().x, 10.f, 1e-4f) << "the agent must not move a seated object";
    EXPECT_EQ(a->Velocity(), Vector3(0.f));
    // The seat moves; the object goes with it and the agent follows.
    seat->transform().SetPosition({12, 0, 10});
    h.Step(2);
    // No destination has been set in this test, so reading 12 here shows that the agent itself has
    // followed the seat.
    EXPECT_NEAR(a->Destination().x, 12.f, 0.05f);

    a->transform().SetParent(nullptr);
    // The object is detached first, so the agent takes over a transform that no longer hangs from
    // the seat. The walk must then begin at the seat's place, 6 units from the goal, and not at
    // the original spawn point.
    a->SetUpdatePosition(true);
    ASSERT_TRUE(a->SetDestination({12, 0, 16}));
    ASSERT_TRUE(WalkUntilArrived(h, *a, 5.f));
    EXPECT_LT(glm::distance(a->transform().Position(), Vector3(12, 0, 16)), 0.1f);
}

TEST_F(NavAgentTest, TurningUpdatePositionBackOnByTheFieldKeepsTheRequest) {
    Bake();
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 2});
    h.Step(1);
    a->updatePosition = false;
    h.Step(1);
    a->transform().SetPosition({6, 0, 6});  // moved by the game meanwhile
    // The field is written directly and no frame passes before the request. The agent can only
    // notice the change in a later update, and catching up with the moved object then must not
    // throw the new destination away.
    a->updatePosition = true;
    a->SetDestination({6, 0, 12});
    ASSERT_TRUE(WalkUntilArrived(h, *a, 5.f));
    EXPECT_LT(glm::distance(a->transform().Position(), Vector3(6, 0, 12)), 0.1f);
}

TEST_F(NavAgentTest, RotationFollowsTheWalkOnlyWhenAsked) {
    Bake();
    NavMeshAgent* turning = SpawnAgent(h, {2, 0, 2});
    NavMeshAgent* fixed = SpawnAgent(h, {2, 0, 8});
    fixed->updateRotation = false;
    h.Step(1);
    turning->SetDestination({18, 0, 2});
    fixed->SetDestination({18, 0, 8});
    h.StepSeconds(1.f);
    EXPECT_NEAR(turning->transform().Forward().x, 1.f, 0.05f);
    // The walk goes along +x, so a forward that still points along +z shows that the spawn heading
    // was left alone.
    EXPECT_NEAR(fixed->transform().Forward().z, 1.f, 1e-4f);
}

TEST_F(NavAgentTest, SceneLoadBakesAndPlacesAgentsAskedToWalkEarly) {
    // The source is asked for geometry by scene: "cafe" gets a floor with the block, and any other
    // scene gets none.
    NavSystem::Get().SetGeometrySource(
        [](Scene& scene) { return scene.Name() == "cafe" ? Floor(true) : NavGeometry{}; });
    h.Rt().RegisterSceneBuilder("cafe", [](Scene& scene) {
        GameObject* settings = Runtime::Get().CreateObjectIn(scene, "navmesh");
        settings->AddComponent<NavMeshSettings>();
        GameObject* walker = Runtime::Get().CreateObjectIn(scene, "walker");
        walker->transform().SetPosition({2, 0, 10});
        walker->AddComponent<NavMeshAgent>();
    });
    h.Rt().LoadSceneNow("cafe");
    ASSERT_TRUE(NavSystem::Get().Mesh());
    auto* a = h.Rt().FindObjectOfType<NavMeshAgent>();
    ASSERT_TRUE(a);
    // No frame has been stepped since the load, so the bake and the placing of the agent must both
    // have happened inside LoadSceneNow.
    EXPECT_TRUE(a->IsOnNavMesh());
    a->SetDestination({18, 0, 10});
    EXPECT_TRUE(WalkUntilArrived(h, *a, 15.f));

    // A scene with neither settings nor floors drops the old mesh.
    h.Rt().RegisterSceneBuilder("empty", [](Scene&) {});
    h.Rt().LoadSceneNow("empty");
    EXPECT_FALSE(NavSystem::Get().Mesh());
}

TEST_F(NavAgentTest, DestinationAskedBeforeTheBakeIsKept) {
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 2});
    EXPECT_FALSE(a->IsOnNavMesh());
    // With no mesh yet, the request cannot be judged, so it is accepted and left pending. Once a
    // mesh exists, a point off it is refused at once.
    EXPECT_TRUE(a->SetDestination({18, 0, 18}));
    EXPECT_TRUE(a->PathPending());
    Bake();
    EXPECT_TRUE(WalkUntilArrived(h, *a, 10.f));
}

TEST_F(NavAgentTest, RebuildingTheWallAwayLetsAStuckAgentThrough) {
    Bake(false, true);
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 10});
    h.Step(1);
    a->SetDestination({18, 0, 10});
    ASSERT_TRUE(WalkUntilArrived(h, *a, 6.f));
    ASSERT_EQ(a->Status(), PathStatus::Partial);

    // The box spans x 9.5 to 10.5 and z -1 to 21, enough to cover the wall along the floor's full
    // depth. The new geometry is the plain floor, so the wall disappears from the rebuilt tiles.
    NavSystem::Get().RequestRebuild(Bounds::FromCentreSize({10, 0, 10}, {1, 4, 22}), Floor());
    h.Step(3);  // a few frames of budget
    EXPECT_EQ(NavSystem::Get().Mesh()->PendingRebuilds(), 0u);
    // The agent has already finished its partial path, so the destination is requested again to
    // get a path across the opened ground.
    a->SetDestination({18, 0, 10});
    ASSERT_TRUE(WalkUntilArrived(h, *a, 6.f));
    EXPECT_EQ(a->Status(), PathStatus::Complete);
    EXPECT_GT(a->transform().Position().x, 17.f);
}

TEST_F(NavAgentTest, CrowdGrowsPastItsFirstCapacity) {
    Bake();
    std::vector<NavMeshAgent*> agents;
    // Fills 20 columns and 15 rows one unit apart; the last agent, number 299, stands at (19.5,
    // 14.5).
    for (int i = 0; i < 300; ++i)
        agents.push_back(SpawnAgent(h, {0.5f + (i % 20), 0, 0.5f + (i / 20)}, 0.2f));
    h.Step(1);
    for (auto* a : agents) ASSERT_TRUE(a->IsOnNavMesh());
    agents[299]->SetDestination({19, 0, 19});
    h.Step(2);
    EXPECT_TRUE(agents[299]->HasPath());
}

// The crowd's neighbour grid is made anew when the crowd grows; agents
// placed after that must still see and dodge each other.
TEST_F(NavAgentTest, AgentsStillKeepApartOnceTheCrowdHasGrown) {
    Bake();
    // The rows end at z 14.5, which leaves the lane at z 18 clear for the pair under test.
    for (int i = 0; i < 300; ++i) SpawnAgent(h, {0.5f + (i % 20), 0, 0.5f + (i / 20)}, 0.2f);
    h.Step(1);
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 18});
    NavMeshAgent* b = SpawnAgent(h, {18, 0, 18.1f});
    EXPECT_GT(ClosestWhileSwapping(a, b), (a->radius + b->radius) * 0.8f);
}

TEST_F(NavAgentTest, DebugViewDrawsMeshEdgesAndPaths) {
    Bake(true);
    NavMeshAgent* a = SpawnAgent(h, {2, 0, 10});
    h.Step(1);
    a->SetDestination({18, 0, 10});
    // Empties whatever was drawn earlier, so the next check sees one frame's lines with the view
    // switched off.
    DebugDraw::Take();
    h.Step(1);
    EXPECT_TRUE(DebugDraw::Take().empty());
    DebugDraw::SetView("navigation", true);
    h.Step(1);
    auto lines = DebugDraw::Take();
    // The view switch is shared by the whole process, so it is turned off again before later tests
    // run.
    DebugDraw::SetView("navigation", false);
    const size_t edges = NavSystem::Get().Mesh()->DebugEdges().size();
    EXPECT_GT(edges, 4u);
    EXPECT_GT(lines.size(), edges) << "the agent's path corners are drawn too";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every test here uses the same open floor. The harness is a member, so it is already built when
// SetUp bakes.
class NavAgentCrowdTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NavSystem::Get().Bake(test::Floor(), {})); }
    test::Harness h;
};

TEST_F(NavAgentCrowdTest, TheLessImportantAgentGivesWay) {
    // Head on, either way round: whoever is more important swerves less.
    for (bool leftIsImportant : {true, false}) {
        NavMeshAgent* left = test::SpawnAgent(h, {2, 0, 10});
        NavMeshAgent* right = test::SpawnAgent(h, {18, 0, 10.05f});
        // Lower numbers are more important: 0 should hold its line while 99 moves aside. Swapping
        // the roles in the second round rules out a result that comes from the side an agent
        // starts on.
        left->avoidancePriority = leftIsImportant ? 0 : 99;
        right->avoidancePriority = leftIsImportant ? 99 : 0;
        h.Step(1);
        left->SetDestination({18, 0, 10});
        right->SetDestination({2, 0, 10});
        float leftSwerve = 0, rightSwerve = 0;
        for (int i = 0; i < 60 * 8; ++i) {
            h.Step(1);
            // Keeps the largest sideways drift from each agent's own starting line, which is 10
            // for the left one and 10.05 for the right one.
            leftSwerve = std::max(leftSwerve, std::abs(left->transform().Position().z - 10.f));
            rightSwerve = std::max(rightSwerve, std::abs(right->transform().Position().z - 10.05f));
        }
        if (leftIsImportant) {
            EXPECT_LT(leftSwerve, rightSwerve);
        } else {
            EXPECT_LT(rightSwerve, leftSwerve);
        }
        Destroy(left->gameObject());
        Destroy(right->gameObject());
        h.Step(1);
    }
}

// A walker ringed by people standing still gets out only once it stops
// avoiding them; they make way, and it walks on to its goal.
TEST_F(NavAgentCrowdTest, AWalkerBoxedInByStandingAgentsSlipsThroughWhenItStopsAvoidingThem) {
    const Vector3 centre{10, 0, 10};
    std::vector<NavMeshAgent*> ring;
    for (int i = 0; i < 10; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 10.f;
        NavMeshAgent* a = test::SpawnAgent(h, centre + Vector3(std::cos(angle), 0, std::sin(angle)) * 1.1f);
        ring.push_back(a);
    }
    NavMeshAgent* walker = test::SpawnAgent(h, centre);
    h.Step(1);
    for (NavMeshAgent* a : ring) a->SetStopped(true);
    ASSERT_TRUE(walker->SetDestination({16, 0, 10}));
    h.Step(60 * 4);
    const float boxedIn = walker->RemainingDistance();
    EXPECT_GT(boxedIn, 4.5f) << "the ring holds it";
    walker->SetAvoidOthers(false);
    EXPECT_FALSE(walker->AvoidsOthers());
    EXPECT_TRUE(WalkUntilArrived(h, *walker, 6.f));
    walker->SetAvoidOthers(true);
    EXPECT_TRUE(walker->AvoidsOthers());
}

TEST_F(NavAgentCrowdTest, ANeighbourDestroyedMidWalkLeavesTheOthersWalking) {
    NavMeshAgent* walker = test::SpawnAgent(h, {2, 0, 10});
    walker->avoidancePriority = 0;
    NavMeshAgent* neighbour = test::SpawnAgent(h, {3, 0, 10.5f});
    h.Step(1);
    walker->SetDestination({18, 0, 10});
    neighbour->SetDestination({18, 0, 11});
    h.Step(5);
    // The neighbour started about 1.1 units away and goes while both are walking, so the walker
    // must cope with losing someone it may be steering around. The final count of 1 shows that the
    // crowd let go of it.
    Destroy(neighbour->gameObject());
    EXPECT_TRUE(test::WalkUntilArrived(h, *walker, 8.f));
    EXPECT_EQ(NavSystem::Get().AgentCount(), 1);
}

TEST_F(NavAgentCrowdTest, CopiesOfAnAgentWalkOnTheirOwn) {
    NavMeshAgent* original = test::SpawnAgent(h, {2, 0, 2});
    original->speed = 5.f;
    h.Step(1);
    original->SetDestination({18, 0, 2});
    h.Step(2);
    // The copy is made in mid-walk. Authored values such as speed must carry over, while the path
    // and the place in the crowd must be the copy's own.
    GameObject* copyObject = Instantiate(*original->gameObject());
    auto* copy = copyObject->GetComponent<NavMeshAgent>();
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->speed, 5.f);
    EXPECT_FALSE(copy->HasPath()) << "a copy starts without the original's path";
    copy->SetDestination({2, 0, 18});
    h.StepSeconds(6.f);
    EXPECT_LT(glm::distance(original->transform().Position(), Vector3(18, 0, 2)), 0.2f);
    EXPECT_LT(glm::distance(copy->transform().Position(), Vector3(2, 0, 18)), 0.2f);
    Destroy(original->gameObject());
    h.Step(2);
    EXPECT_EQ(NavSystem::Get().AgentCount(), 1);
    // Warping after the original is gone shows that its removal did not take the copy's place in
    // the crowd with it.
    EXPECT_TRUE(copy->Warp({10, 0, 10}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(NavAgentBadValues, NonFiniteAuthoredValuesNeverReachTheTransform) {
    test::Harness h;
    ASSERT_TRUE(NavSystem::Get().Bake(test::Floor(), {}));
    NavMeshAgent* a = test::SpawnAgent(h, {2, 0, 2});
    // These values change while the agent is already in the crowd, so they test the running update
    // and not the joining step.
    a->speed = std::nanf("");
    a->acceleration = -3.f;
    a->radius = std::numeric_limits<float>::infinity();
    // And one that joins the crowd with such values already set.
    NavMeshAgent* late = test::SpawnAgent(h, {4, 0, 2});
    // Disabling and enabling again makes the agent join afresh, this time with the bad radius and
    // height already in place.
    late->SetEnabled(false);
    late->radius = std::nanf("");
    late->height = std::numeric_limits<float>::infinity();
    late->SetEnabled(true);
    h.Step(1);
    EXPECT_TRUE(late->IsOnNavMesh());
    a->SetDestination({10, 0, 10});
    h.StepSeconds(1.f);
    const Vector3 p = a->transform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // With sensible values back, the agent must walk normally, which it could not do if a bad
    // number had stuck in its stored state.
    a->speed = 4.f;
    a->acceleration = 8.f;
    a->radius = 0.4f;
    EXPECT_TRUE(test::WalkUntilArrived(h, *a, 8.f));
}

}  // namespace
}  // namespace engine
