#pragma once
// An axis-aligned box area; height only matters for spawning.
#include "game/stations/tank_calculator.h"

namespace game {

class TankCalculator_Cube : public TankCalculator {
public:
    // Centre offset from the object's position.
    engine::Vector3 Offset{0.f};
    // Full extents.
    engine::Vector3 Size{1.f};
    // World x and z minimum and maximum, set at creation.
    engine::Vector2 XRange{0.f};
    engine::Vector2 ZRange{0.f};
    engine::Vector3 Center{0.f};

    float RandomHeight() const;

    engine::Vector3 GetSpawnPos() override;
    FishMoveData CheckDirection(engine::Vector3 Pos) override;
    // Strict: a point on the edge is outside.
    bool IsInTank(engine::Vector3 Pos) override;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
