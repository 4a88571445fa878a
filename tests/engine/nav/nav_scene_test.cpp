#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "tests/engine/nav/nav_test_support.h"

namespace engine {
namespace {

// A 20 x 20 slab floor (2 m thick, so its underside could pass for a floor
// if faces were taken two-sided), a table in the middle and a wall across
// the room that an unlock removes.
void BuildRoom(Scene& scene) {
    Runtime& rt = Runtime::Get();
    GameObject* floor = rt.CreateObjectIn(scene, "floor");
    floor->transform().SetPosition({10, -1, 10});
    floor->AddComponent<BoxCollider>(Vector3(20, 2, 20))->navRole = NavRole::Walkable;
    GameObject* table = rt.CreateObjectIn(scene, "table");
    table->transform().SetPosition({10, 0.4f, 5});
    table->AddComponent<BoxCollider>(Vector3(4, 0.8f, 4))->navRole = NavRole::Obstacle;
    GameObject* wall = rt.CreateObjectIn(scene, "wall");
    wall->transform().SetPosition({10, 1.5f, 15});
    // Spans x -0.25 to 20.25 over a floor that spans 0 to 20, so neither end leaves a gap to slip
    // through.
    wall->AddComponent<BoxCollider>(Vector3(20.5f, 3, 0.5f))->navRole = NavRole::Obstacle;
    GameObject* decoration = rt.CreateObjectIn(scene, "plant");
    decoration->transform().SetPosition({3, 0.5f, 3});
    decoration->AddComponent<SphereCollider>(0.5f);  // no role: not carved
    GameObject* walker = rt.CreateObjectIn(scene, "walker");
    walker->transform().SetPosition({10, 0, 1});
    walker->AddComponent<NavMeshAgent>();
}

TEST(NavScene, CollidersAreGatheredByRoleAndBakedOnLoad) {
    test::Harness h;
    h.Rt().RegisterSceneBuilder("room", BuildRoom);
    h.Rt().LoadSceneNow("room");
    NavMesh* mesh = NavSystem::Get().Mesh();
    ASSERT_TRUE(mesh) << "walkable colliders alone are enough to bake";

    const NavGeometry g = NavGeometry::FromScene(*h.Rt().ActiveScene());
    EXPECT_EQ(g.obstacles.size(), 2u);
    EXPECT_TRUE(mesh->SamplePosition({3, 0, 3}, 0.2f)) << "a collider without a role is not carved";
    EXPECT_FALSE(mesh->SamplePosition({10, -2, 10}, 0.5f)) << "the slab's underside is not a floor";
    EXPECT_FALSE(mesh->SamplePosition({10, 0, 5}, 1.f)) << "the table is carved out";

    auto* a = h.Rt().FindObjectOfType<NavMeshAgent>();
    ASSERT_TRUE(a->IsOnNavMesh());
    // The straight line from z = 1 to z = 9 crosses the table (x 8 to 12, z 3 to 7), so arriving
    // proves a path around it.
    a->SetDestination({10, 0, 9});
    ASSERT_TRUE(test::WalkUntilArrived(h, *a, 10.f));
    EXPECT_LT(glm::distance(a->transform().Position(), Vector3(10, 0, 9)), 0.1f);
}

TEST(NavScene, UnlockingAnAreaRebuildsFromTheCollidersOfThatMoment) {
    test::Harness h;
    h.Rt().RegisterSceneBuilder("room", BuildRoom);
    h.Rt().LoadSceneNow("room");
    NavMesh* mesh = NavSystem::Get().Mesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->CalculatePath({10, 0, 10}, {10, 0, 19}).status, PathStatus::Partial);

    h.Rt().FindObject("wall")->SetActive(false);
    // Asked for after the wall is off, since the colliders are gathered anew. The box covers x
    // -0.5 to 20.5 and z 14.5 to 15.5, the wall's whole footprint.
    NavSystem::Get().RequestRebuild(Bounds::FromCentreSize({10, 0, 15}, {21, 4, 1}));
    h.Step(5);
    EXPECT_EQ(mesh->PendingRebuilds(), 0u);
    EXPECT_EQ(mesh->CalculatePath({10, 0, 10}, {10, 0, 19}).status, PathStatus::Complete);
}

TEST(NavScene, SwitchingAnObstacleOnOrOffReshapesTheMeshByItself) {
    test::Harness h;
    h.Rt().RegisterSceneBuilder("room", BuildRoom);
    h.Rt().LoadSceneNow("room");
    NavMesh* mesh = NavSystem::Get().Mesh();
    ASSERT_TRUE(mesh);
    const uint64_t baked = mesh->Revision();
    h.Step(2);
    EXPECT_EQ(mesh->Revision(), baked) << "the load itself is in the bake";

    GameObject* wall = h.Rt().FindObject("wall");
    wall->SetActive(false);
    h.Step(5);
    EXPECT_EQ(mesh->CalculatePath({10, 0, 10}, {10, 0, 19}).status, PathStatus::Complete);
    wall->SetActive(true);
    h.Step(5);
    EXPECT_EQ(mesh->CalculatePath({10, 0, 10}, {10, 0, 19}).status, PathStatus::Partial);

    // A collider without a role changes nothing.
    const uint64_t before = mesh->Revision();
    h.Rt().FindObject("plant")->SetActive(false);
    h.Step(2);
    EXPECT_EQ(mesh->Revision(), before);
}

// Gathering again and again into the same lists gives what a fresh gather
// gives, however the obstacles came and went in between; so does the mesh
// after a rebuild in play, which trades its geometry for kept lists.
TEST(NavScene, AGathererReusingItsListsGathersWhatAFreshGatherDoes) {
    test::Harness h;
    h.Rt().RegisterSceneBuilder("room", [](Scene& scene) {
        BuildRoom(scene);
        GameObject* rock = Runtime::Get().CreateObjectIn(scene, "rock");
        rock->transform().SetPosition({4, 0.5f, 12});
        rock->AddComponent<SphereCollider>(0.8f)->navRole = NavRole::Obstacle;  // more vertices than a box
    });
    h.Rt().LoadSceneNow("room");
    Scene& scene = *h.Rt().ActiveScene();
    auto same = [](const NavGeometry& a, const NavGeometry& b) {
        if (a.walkableVertices != b.walkableVertices || a.walkableIndices != b.walkableIndices ||
            a.walkableTwoSided != b.walkableTwoSided || a.obstacles.size() != b.obstacles.size())
            return false;
        for (size_t i = 0; i < a.obstacles.size(); ++i) {
            const NavObstacle &x = a.obstacles[i], &y = b.obstacles[i];
            if (x.vertices != y.vertices || x.indices != y.indices || x.bounds.centre != y.bounds.centre ||
                x.bounds.extents != y.bounds.extents)
                return false;
        }
        return true;
    };
    NavSceneGatherer gatherer;
    NavGeometry kept;
    GameObject* table = h.Rt().FindObject("table");
    GameObject* rock = h.Rt().FindObject("rock");
    for (auto [tableOn, rockOn] :
         {std::pair{true, true}, {false, true}, {true, false}, {false, false}, {true, true}}) {
        table->SetActive(tableOn);
        rock->SetActive(rockOn);
        gatherer.Gather(scene, kept);
        EXPECT_EQ(kept.obstacles.size(), 1u + tableOn + rockOn);
        EXPECT_TRUE(same(kept, NavGeometry::FromScene(scene))) << tableOn << rockOn;
    }

    rock->SetActive(false);
    h.Step(5);
    EXPECT_TRUE(same(NavSystem::Get().Mesh()->Geometry(), NavGeometry::FromScene(scene)));
    rock->SetActive(true);
    h.Step(5);
    EXPECT_TRUE(same(NavSystem::Get().Mesh()->Geometry(), NavGeometry::FromScene(scene)));
    EXPECT_FALSE(NavSystem::Get().Mesh()->SamplePosition({4, 0, 12}, 0.3f)) << "the rock is carved again";
}

}  // namespace
}  // namespace engine
