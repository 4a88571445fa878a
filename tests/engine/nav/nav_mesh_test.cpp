#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "tests/engine/nav/nav_test_support.h"

namespace engine {
namespace {

using test::Floor;

// Shortest distance in x/z from p to the block's footprint (0 inside).
float DistanceToBlock(const Vector3& p) {
    // On each axis at most one of the two differences is positive, and the 0 covers points within
    // the block's span. For x 5 and z 20 the gaps are 3 and 4, giving a distance of 5.
    const float dx = std::max({8.f - p.x, 0.f, p.x - 12.f});
    const float dz = std::max({4.f - p.z, 0.f, p.z - 16.f});
    return std::sqrt(dx * dx + dz * dz);
}

TEST(NavMeshBake, PathGoesRoundAnObstacleAndKeepsTheAgentRadiusFromIt) {
    NavBakeSettings s;
    auto mesh = NavMesh::Bake(Floor(true), s);
    ASSERT_TRUE(mesh);
    NavPath path = mesh->CalculatePath({2, 0, 10}, {18, 0, 10});
    ASSERT_EQ(path.status, PathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, 2.f, 0.05f);
    EXPECT_NEAR(path.corners.back().x, 18.f, 0.05f);
    // Round the block's end (z 4 or 16): far longer than the straight 16.
    EXPECT_GT(path.Length(), 20.f);
    // Corners alone could all be clear of the block while a segment between them cut through it,
    // so points are sampled every 2% along each one. The 0.7 factor leaves room for the mesh edge
    // being approximate.
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1.f; t += 0.02f) {
            Vector3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
            EXPECT_GT(DistanceToBlock(p), s.agentRadius * 0.7f) << "segment " << i << " at t " << t;
        }
}

TEST(NavMeshBake, FloorIsWalkableWhicheverWayItsTrianglesWind) {
    NavGeometry up, down;
    // Both floors use the same four corners. This index order gives triangle normals that point
    // up, and the one below gives normals that point down.
    up.AddWalkable({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3});
    down.AddWalkable({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, {0, 2, 1, 0, 3, 2});
    for (auto* g : {&up, &down}) {
        auto mesh = NavMesh::Bake(*g, {});
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->SamplePosition({5, 0, 5}, 0.5f));
    }
}

TEST(NavMeshBake, ObstacleTopIsNotAnIsland) {
    // A wide low table: its top is within step reach of nothing, and must
    // not become walkable ground of its own.
    NavGeometry g;
    g.AddWalkableQuad({0, 0, 0}, {20, 0, 20});
    // The box covers x and z from 7 to 13 with its top at 0.8. The floor beneath it must be cut
    // away as well, so sampling at either height finds nothing close by.
    g.AddObstacleBox({10, 0.4f, 10}, {3, 0.4f, 3});
    auto mesh = NavMesh::Bake(g, {});
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->SamplePosition({10, 0.8f, 10}, 0.3f));
    EXPECT_FALSE(mesh->SamplePosition({10, 0.f, 10}, 0.3f));
    const auto side = mesh->SamplePosition({10, 0, 10}, 4.f);
    ASSERT_TRUE(side);
    // The footprint is square, so a point is outside it when the larger of its x and z offsets is
    // at least 3.
    EXPECT_GE(std::max(std::abs(side->x - 10.f), std::abs(side->z - 10.f)), 3.f);
}

TEST(NavMeshBake, BadInputGivesNoMeshAndSaysWhy) {
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBakeSettings settings;
        const char* logged;
    };
    NavBakeSettings bad;
    bad.agentHeight = std::numeric_limits<float>::quiet_NaN();
    NavGeometry nan;
    {
        LogCapture log;
        // Both triangles use the vertex that is not a number, and the second also names index 7
        // where there are only three vertices. Both are dropped, which leaves this geometry as
        // good as empty.
        nan.AddWalkable({{0, 0, 0}, {0, std::nanf(""), 10}, {10, 0, 10}}, {0, 1, 2, 0, 1, 7});
        EXPECT_TRUE(log.Contains("2 walkable triangles left out"));
    }
    NavGeometry wall;  // vertical only: nothing to stand on
    wall.AddWalkable({{0, 0, 0}, {0, 3, 0}, {10, 3, 0}}, {0, 1, 2});
    // Each case fails for its own reason. The wall has valid triangles and so gets past the
    // geometry check, and the last case pairs a good floor with the bad height so that only the
    // settings can be at fault.
    Case cases[] = {
        {"empty", NavGeometry{}, {}, "no walkable geometry"},
        {"nan vertex", nan, {}, "no walkable geometry"},
        {"too steep", wall, {}, "no walkable area"},
        {"nan setting", Floor(), bad, "settings out of range"},
    };
    for (auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(NavMesh::Bake(c.geometry, c.settings)) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
}

TEST(NavMeshQueries, OffMeshAndNonFiniteInputHaveDefinedResults) {
    auto mesh = NavMesh::Bake(Floor(), {});
    ASSERT_TRUE(mesh);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(mesh->SamplePosition({nan, 0, 0}, 1.f));
    EXPECT_FALSE(mesh->SamplePosition({50, 0, 50}, 1.f));
    // The point lies 1 unit beyond the floor's edge at x 20 but within the search radius of 2, so
    // the result is pulled back onto the mesh.
    auto near = mesh->SamplePosition({21, 0, 5}, 2.f);
    ASSERT_TRUE(near);
    EXPECT_LE(near->x, 20.f);
    EXPECT_EQ(mesh->CalculatePath({2, 0, 2}, {80, 0, 80}).status, PathStatus::Invalid);
    EXPECT_EQ(mesh->CalculatePath({2, 0, 2}, {nan, 0, 2}).status, PathStatus::Invalid);
    EXPECT_TRUE(mesh->CalculatePath({2, 0, 2}, {nan, 0, 2}).corners.empty());
}

TEST(NavMeshQueries, RaycastStopsAtTheCarvedEdge) {
    NavBakeSettings s;
    auto mesh = NavMesh::Bake(Floor(true), s);
    ASSERT_TRUE(mesh);
    NavRaycastHit blocked = mesh->Raycast({2, 0, 10}, {18, 0, 10});
    EXPECT_TRUE(blocked.hit);
    // The mesh ends one agent radius before the block's face at x 8, and the normal points back
    // towards where the ray began.
    EXPECT_NEAR(blocked.position.x, 8.f - s.agentRadius, 0.3f);
    EXPECT_NEAR(blocked.normal.x, -1.f, 0.1f);
    NavRaycastHit clear = mesh->Raycast({2, 0, 2}, {18, 0, 2});
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(clear.distance, 16.f, 0.05f);
}

TEST(NavMeshRebuild, RemovingAnObstacleOpensTheWayInOnlyItsTiles) {
    auto mesh = NavMesh::Bake(Floor(false, true), {});
    ASSERT_TRUE(mesh);
    NavPath blocked = mesh->CalculatePath({2, 0, 10}, {18, 0, 10});
    ASSERT_EQ(blocked.status, PathStatus::Partial);
    EXPECT_LT(blocked.corners.back().x, 10.f);
    EXPECT_NEAR(blocked.corners.back().z, 10.f, 0.2f) << "ends at the reachable point nearest the goal";

    const int total = mesh->TileCount();
    // The wall's strip only; the rest of the world stays as it was.
    const int rebuilt = mesh->RebuildTiles(Bounds::FromCentreSize({10, 0, 10}, {1, 4, 22}), Floor());
    // At least one tile must be rebuilt, but fewer than all of them, or the rebuild was not
    // limited to the box.
    EXPECT_GT(rebuilt, 0);
    EXPECT_LT(rebuilt, total);
    NavPath open = mesh->CalculatePath({2, 0, 10}, {18, 0, 10});
    EXPECT_EQ(open.status, PathStatus::Complete);
    EXPECT_NEAR(open.Length(), 16.f, 0.1f);

    // And the way back: putting the wall in closes it again.
    mesh->RebuildTiles(Bounds::FromCentreSize({10, 0, 10}, {1, 4, 22}), Floor(false, true));
    EXPECT_EQ(mesh->CalculatePath({2, 0, 10}, {18, 0, 10}).status, PathStatus::Partial);
}

TEST(NavMeshRebuild, QueuedTilesRunAFewAFrameButAtLeastOne) {
    auto mesh = NavMesh::Bake(Floor(false, true), {});
    ASSERT_TRUE(mesh);
    mesh->RequestRebuild(Bounds::FromCentreSize({10, 0, 10}, {20, 4, 20}), Floor());
    const size_t queued = mesh->PendingRebuilds();
    ASSERT_GT(queued, 1u);
    EXPECT_EQ(mesh->ProcessRebuilds(0), 1);
    EXPECT_EQ(mesh->PendingRebuilds(), queued - 1);
    EXPECT_EQ(mesh->ProcessRebuilds(1), 1);
    EXPECT_EQ(mesh->PendingRebuilds(), queued - 2);
    mesh->ProcessRebuilds(1000);
    EXPECT_EQ(mesh->PendingRebuilds(), 0u);
    EXPECT_EQ(mesh->CalculatePath({2, 0, 10}, {18, 0, 10}).status, PathStatus::Complete);
}

TEST(NavMeshRebuild, AnAreaOutsideTheFirstBakeCanBeAdded) {
    auto mesh = NavMesh::Bake(Floor(), {});
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->SamplePosition({30, 0, 10}, 0.5f));
    // The new geometry repeats the old floor because the box starts at x 19 and overlaps it. Tiles
    // on the seam are rebuilt from this geometry alone and need both sides to join up.
    NavGeometry more = Floor();
    more.AddWalkableQuad({20, 0, 0}, {40, 0, 20});  // the unlocked room next door
    mesh->RebuildTiles(Bounds::FromMinMax({19, -1, 0}, {40, 1, 20}), more);
    EXPECT_TRUE(mesh->SamplePosition({30, 0, 10}, 0.5f));
    EXPECT_EQ(mesh->CalculatePath({2, 0, 10}, {38, 0, 10}).status, PathStatus::Complete);
}

}  // namespace
}  // namespace engine
