#pragma once
// A vertical cylinder area (a pond, a fish tank).
#include "game/stations/tank_calculator.h"

namespace game {

class TankCalculator_Cylinder : public TankCalculator {
public:
    engine::Vector3 Offset{0.f};
    float Height = 1.f;
    float Radius = 1.f;
    // Spawn at a random height rather than near the top.
    bool RandomY = false;
    engine::Vector3 Center{0.f};
    float RadiusP2 = 1.f;

    // Uniform in radius, so spawns gather towards the axis.
    engine::Vector3 GetSpawnPos() override;
    FishMoveData CheckDirection(engine::Vector3 Pos) override;
    bool IsInTank(engine::Vector3 Pos) override;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
