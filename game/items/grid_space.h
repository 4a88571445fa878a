#pragma once
// Places items in neat rows: cells fill along right, then back, then up,
// each row going back standing a step higher (a staircase).
#include "engine/math/types.h"

namespace game {

class GridSpace {
public:
    engine::Vector3 topLeftCorner{0.f};
    engine::Vector3 Size{1.f};
    engine::Vector3Int CellCount{1};
    engine::Vector3 CornerOffset{0.f};
    engine::Vector3 right{1.f, 0.f, 0.f};
    engine::Vector3 back{0.f, 0.f, -1.f};
    engine::Vector3 up{0.f, 1.f, 0.f};
    float stepAmount = 0.f;

    GridSpace() = default;
    GridSpace(engine::Vector3 TopLeft, engine::Vector3Int cellCount, engine::Vector3 size,
              engine::Quaternion rot, float Step);

    // In the owner's frame (the owner adds its world position). After
    // x * y * z cells the positions repeat.
    engine::Vector3 GetPos(int Index) const;
    int Capacity() const { return CellCount.x * CellCount.y * CellCount.z; }
};

}  // namespace game
