// Grid placement at stockpiles: right, then back, then up, with a staircase.
#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "game/items/grid_space.h"

namespace game {
namespace {

using engine::Vector3;

// Compares by distance rather than by exact components, and prints the actual position because a
// bare distance would not tell which axis is off.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_LT(engine::math::Distance(a, b), 1e-5f)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST(GridSpace, TwoByThreeByTwoFillsRightThenBackThenUpWithTheStep) {
    GridSpace g({0.f, 0.f, 0.f}, {2, 3, 2}, {1.f, 0.5f, 1.f}, engine::kIdentity, 0.1f);
    struct Case {
        int index;
        Vector3 pos;
    };
    // The counts are 2 to the right, 3 up and 2 back, so a layer has 4 cells. Index 7 is 7 / 4 =
    // layer 1 with 3 left over: column 1, row 1. Its height is 0.5 for the layer plus 0.1 for the
    // row, 0.6 in all.
    for (Case c : {Case{0, {0.5f, 0.f, -0.5f}}, Case{1, {1.5f, 0.f, -0.5f}}, Case{2, {0.5f, 0.1f, -1.5f}},
                   Case{3, {1.5f, 0.1f, -1.5f}}, Case{4, {0.5f, 0.5f, -0.5f}}, Case{7, {1.5f, 0.6f, -1.5f}},
                   Case{8, {0.5f, 1.f, -0.5f}}, Case{11, {1.5f, 1.1f, -1.5f}},
                   // Past x * y * z the cells repeat.
                   Case{12, {0.5f, 0.f, -0.5f}}})
        ExpectNear(g.GetPos(c.index), c.pos, "index " + std::to_string(c.index));
}

TEST(GridSpace, TurnsWithItsOwnerAndKeepsTheCornerInTheTurnedFrame) {
    // A quarter turn to the right: right becomes -z, back becomes -x.
    GridSpace g({-1.f, 0.f, 1.f}, {2, 1, 2}, {1.f, 1.f, 1.f}, engine::math::AngleAxis(90.f, engine::kUp),
                0.f);
    ExpectNear(g.right, {0.f, 0.f, -1.f}, "right");
    ExpectNear(g.back, {-1.f, 0.f, 0.f}, "back");
    // The turn takes the corner from (-1, 0, 1) to (1, 0, 1). Half a cell along right and half
    // along back then give (0.5, 0, 0.5).
    ExpectNear(g.GetPos(0), {0.5f, 0.f, 0.5f}, "first cell");
    ExpectNear(g.GetPos(1), {0.5f, 0.f, -0.5f}, "second cell");
    ExpectNear(g.GetPos(2), {-0.5f, 0.f, 0.5f}, "first of the second row");
}

TEST(GridSpace, AZeroCellCountIsOneCellNotADivisionByZero) {
    GridSpace g({0.f, 0.f, 0.f}, {0, 2, 0}, {1.f, 1.f, 1.f}, engine::kIdentity, 0.f);
    // Each count of 0 acts as 1, so a layer is a single cell and index 1 is already one layer up.
    ExpectNear(g.GetPos(1), {0.5f, 1.f, -0.5f}, "second layer");
}

}  // namespace
}  // namespace game
