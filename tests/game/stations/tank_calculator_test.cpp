// Roaming areas: the box's ranges and push directions, the cylinder's pull
// towards its axis, and spawn positions that land inside the area wherever
// it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/vector_ops.h"
#include "game/stations/tank_calculator_cube.h"
#include "game/stations/tank_calculator_cylinder.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector2;
using engine::Vector3;

class TankTest : public GameTest {
protected:
    TankCalculator_Cube* Box(Vector3 pos, Vector3 offset, Vector3 size) {
        engine::GameObject* g = h.Create("Meadow");
        g->SetActive(false);
        g->transform().SetPosition(pos);
        auto* t = g->AddComponent<TankCalculator_Cube>();
        t->Offset = offset;
        t->Size = size;
        g->SetActive(true);
        return t;
    }
    TankCalculator_Cylinder* Cylinder(Vector3 pos, Vector3 offset, float radius, float height, bool randomY) {
        engine::GameObject* g = h.Create("Pond");
        g->SetActive(false);
        g->transform().SetPosition(pos);
        auto* t = g->AddComponent<TankCalculator_Cylinder>();
        t->Offset = offset;
        t->Radius = radius;
        t->Height = height;
        t->RandomY = randomY;
        g->SetActive(true);
        return t;
    }
};

TEST_F(TankTest, BoxRangesComeFromPositionOffsetAndSize) {
    struct Row {
        Vector3 pos, offset, size;
        Vector2 x, z;
    };
    const std::vector<Row> rows = {
        {{0, 0, 0}, {0, 0, 0}, {4, 2, 6}, {-2, 2}, {-3, 3}},
        {{1, 5, 2}, {0, 0, -1}, {2, 1, 4}, {0, 2}, {-1, 3}},
        {{0, 0, -22.5f}, {0, 0, 0}, {20, 1, 10}, {-10, 10}, {-27.5f, -17.5f}},
    };
    for (const Row& r : rows) {
        TankCalculator_Cube* t = Box(r.pos, r.offset, r.size);
        EXPECT_FLOAT_EQ(t->XRange.x, r.x.x);
        EXPECT_FLOAT_EQ(t->XRange.y, r.x.y);
        EXPECT_FLOAT_EQ(t->ZRange.x, r.z.x);
        EXPECT_FLOAT_EQ(t->ZRange.y, r.z.y);
        EXPECT_EQ(t->Center, r.pos + r.offset);
    }
}

TEST_F(TankTest, BoxPushesBackAcrossEachAxisItIsOutsideOf) {
    TankCalculator_Cube* t = Box({0, 0, 0}, {0, 0, 0}, {4, 2, 6});
    struct Row {
        Vector3 p;
        bool inside;
        Vector3 dir;
        float offset;
    };
    const std::vector<Row> rows = {
        {{0, 0, 0}, true, {0, 0, 1}, 0.f},
        // y never matters.
        {{1, 40, -2}, true, {0, 0, 1}, 0.f},
        {{3, 0, 4}, false, {-1, 0, -1}, 165.f},
        {{-3, 0, -4}, false, {1, 0, 1}, 165.f},
        {{5, 0, 0}, false, {-1, 0, 0}, 120.f},
        {{0, 0, -5}, false, {0, 0, 1}, 120.f},
        // On the edge counts as outside and gets its axis's push.
        {{2, 0, 0}, false, {-1, 0, 0}, 120.f},
        {{-2, 0, 3}, false, {1, 0, -1}, 165.f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "point " << r.p.x << ", " << r.p.y << ", " << r.p.z);
        EXPECT_EQ(t->IsInTank(r.p), r.inside);
        const FishMoveData d = t->CheckDirection(r.p);
        EXPECT_EQ(d.IsInside, r.inside);
        EXPECT_EQ(d.Direction, r.dir);
        EXPECT_FLOAT_EQ(d.AngleOffset, r.offset);
    }
}

TEST_F(TankTest, BoxSpawnsInsideItsRangesAndHeight) {
    TankCalculator_Cube* t = Box({3, 1, -4}, {0, 0.5f, 0}, {4, 2, 6});
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = t->GetSpawnPos();
        EXPECT_GE(p.x, 1.f);
        EXPECT_LE(p.x, 5.f);
        EXPECT_GE(p.z, -7.f);
        EXPECT_LE(p.z, -1.f);
        EXPECT_GE(p.y, 0.5f);
        EXPECT_LE(p.y, 2.5f);
    }
}

TEST_F(TankTest, CylinderSpawnsInsideItselfAwayFromTheOrigin) {
    TankCalculator_Cylinder* fixed = Cylinder({8, -0.45f, 22}, {0, 0.2f, 0}, 2.8f, 1.f, false);
    TankCalculator_Cylinder* random = Cylinder({8, -0.45f, 22}, {0, 0.2f, 0}, 2.8f, 1.f, true);
    for (int i = 0; i < 200; ++i) {
        const Vector3 a = fixed->GetSpawnPos();
        EXPECT_TRUE(fixed->IsInTank(a)) << a.x << ", " << a.z;
        EXPECT_NEAR(a.y, -0.45f + 0.2f + 0.9f, 1e-5f);
        const Vector3 b = random->GetSpawnPos();
        EXPECT_TRUE(random->IsInTank(b)) << b.x << ", " << b.z;
        EXPECT_GE(b.y, -0.25f - 1e-5f);
        EXPECT_LE(b.y, -0.25f + 0.9f + 1e-5f);
    }
}

TEST_F(TankTest, CylinderPullsTowardsItsAxis) {
    TankCalculator_Cylinder* t = Cylinder({8, 0, 22}, {1, 0, 0}, 2.f, 1.f, false);
    EXPECT_FLOAT_EQ(t->RadiusP2, 4.f);
    // Inside, the rim included.
    for (Vector3 p : {Vector3(9, 0, 22), Vector3(11, 5, 22), Vector3(9, 0, 20)}) {
        EXPECT_TRUE(t->IsInTank(p));
        const FishMoveData d = t->CheckDirection(p);
        EXPECT_TRUE(d.IsInside);
        EXPECT_EQ(d.Direction, engine::kForward);
        EXPECT_FLOAT_EQ(d.AngleOffset, 0.f);
    }
    const FishMoveData out = t->CheckDirection({12, 3, 26});
    EXPECT_FALSE(out.IsInside);
    EXPECT_FLOAT_EQ(out.AngleOffset, 130.f);
    EXPECT_NEAR(out.Direction.x, -0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(out.Direction.y, 0.f);
    EXPECT_NEAR(out.Direction.z, -0.8f, 1e-5f);
}

}  // namespace
}  // namespace game::test
