/*
 * Turns an item's index into a position in a rotated grid. The constructor rotates the axes and
 * the corner once, so each lookup only scales and adds them.
 */
#include "game/items/grid_space.h"

#include <algorithm>

#include "engine/math/quaternion_ops.h"

namespace game {

GridSpace::GridSpace(engine::Vector3 TopLeft, engine::Vector3Int cellCount, engine::Vector3 size,
                     engine::Quaternion rot, float Step)
    : Size(size), stepAmount(Step) {
    // A zero or negative count would divide by zero; one cell is the least a grid has.
    CellCount = glm::max(cellCount, engine::Vector3Int(1));
    right = engine::math::Rotate(rot, engine::Vector3(1.f, 0.f, 0.f));
    back = engine::math::Rotate(rot, engine::Vector3(0.f, 0.f, -1.f));
    up = engine::math::Rotate(rot, engine::Vector3(0.f, 1.f, 0.f));
    topLeftCorner = engine::math::Rotate(rot, TopLeft);
    // Half a cell along right and back, so positions are cell centres rather than corners.
    CornerOffset = right * (Size.x * 0.5f) + back * (Size.z * 0.5f);
}

engine::Vector3 GridSpace::GetPos(int Index) const {
    Index = std::max(Index, 0);
    int col = Index % CellCount.x;
    int row = (Index / CellCount.x) % CellCount.z;
    // With CellCount (3, 2, 2), index 7 gives column 1, row 0, layer 1; index 12 gives layer 2,
    // which wraps to 0 and repeats the first cell.
    int layer = Index / (CellCount.x * CellCount.z);
    return topLeftCorner + CornerOffset + right * (Size.x * float(col)) + back * (Size.z * float(row)) +
           up * (Size.y * float(layer % CellCount.y) + stepAmount * float(row));
}

}  // namespace game
