#include "game/stations/tank_calculator_cylinder.h"

#include "engine/core/random.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"

namespace game {

void TankCalculator_Cylinder::Fields(engine::FieldVisitor& v) {
    TankCalculator::Fields(v);
    v.Field("Offset", Offset);
    v.Field("Height", Height);
    v.Field("Radius", Radius);
    v.Field("RandomY", RandomY);
    v.Field("Center", Center);
    v.Field("RadiusP2", RadiusP2);
}

void TankCalculator_Cylinder::Created() {
    Center = transform().Position() + Offset;
    RadiusP2 = Radius * Radius;
}

engine::Vector3 TankCalculator_Cylinder::GetSpawnPos() {
    const float h = RandomY ? engine::Random::Range(0.f, Height * 0.9f) : Height * 0.9f;
    const float a = static_cast<float>(engine::Random::Int(0, 359));
    const float r = engine::Random::Value() * Radius;
    const engine::Vector3 around = engine::math::Euler(0.f, a, 0.f) * engine::kForward;
    // Spawners place animals at this point in the world, so the area's own
    // position counts, as it does for the box.
    return Center + engine::kUp * h + around * r;
}

bool TankCalculator_Cylinder::IsInTank(engine::Vector3 Pos) {
    const float dx = Pos.x - Center.x;
    const float dz = Pos.z - Center.z;
    return dx * dx + dz * dz <= RadiusP2;
}

FishMoveData TankCalculator_Cylinder::CheckDirection(engine::Vector3 Pos) {
    FishMoveData d;
    if (IsInTank(Pos)) return d;
    d.Direction = engine::math::Normalize(engine::Vector3(Center.x - Pos.x, 0.f, Center.z - Pos.z));
    d.AngleOffset = 130.f;
    d.IsInside = false;
    return d;
}

}  // namespace game
