#include "game/stations/tank_calculator_cube.h"

#include "engine/core/random.h"

namespace game {

void TankCalculator_Cube::Fields(engine::FieldVisitor& v) {
    TankCalculator::Fields(v);
    v.Field("Offset", Offset);
    v.Field("Size", Size);
    v.Field("XRange", XRange);
    v.Field("ZRange", ZRange);
    v.Field("Center", Center);
}

void TankCalculator_Cube::Created() {
    Center = transform().Position() + Offset;
    XRange = {Center.x + Size.x / 2.f - Size.x, Center.x + Size.x / 2.f};
    ZRange = {Center.z + Size.z / 2.f - Size.z, Center.z + Size.z / 2.f};
}

float TankCalculator_Cube::RandomHeight() const {
    return transform().Position().y + Offset.y + engine::Random::Range(-Size.y / 2.f, Size.y / 2.f);
}

engine::Vector3 TankCalculator_Cube::GetSpawnPos() {
    const float x = engine::Random::Range(XRange.x, XRange.y);
    const float y = RandomHeight();
    const float z = engine::Random::Range(ZRange.x, ZRange.y);
    return {x, y, z};
}

bool TankCalculator_Cube::IsInTank(engine::Vector3 Pos) {
    return XRange.x < Pos.x && Pos.x < XRange.y && ZRange.x < Pos.z && Pos.z < ZRange.y;
}

FishMoveData TankCalculator_Cube::CheckDirection(engine::Vector3 Pos) {
    engine::Vector3 dir(0.f);
    int outside = 0;
    if (Pos.x >= XRange.y) {
        dir += engine::Vector3(-1.f, 0.f, 0.f);
        ++outside;
    } else if (Pos.x <= XRange.x) {
        dir += engine::Vector3(1.f, 0.f, 0.f);
        ++outside;
    }
    if (Pos.z >= ZRange.y) {
        dir += engine::Vector3(0.f, 0.f, -1.f);
        ++outside;
    } else if (Pos.z <= ZRange.x) {
        dir += engine::Vector3(0.f, 0.f, 1.f);
        ++outside;
    }
    FishMoveData d;
    d.Direction = outside == 0 ? engine::kForward : dir;
    d.AngleOffset = outside == 1 ? 120.f : outside == 2 ? 165.f : 0.f;
    d.IsInside = outside == 0;
    return d;
}

}  // namespace game
