#pragma once
// A roaming area for animals: where they spawn, whether a position is inside,
// and which way leads back in.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "game/stations/fish_move_data.h"

namespace game {

class TankCalculator : public engine::Component {
public:
    // Turning rate given to an animal that has just left the area.
    float EdgeToughness = 4.f;
    float TankSpeedMultiplier = 1.f;

    // A world position inside the area.
    virtual engine::Vector3 GetSpawnPos() = 0;
    virtual FishMoveData CheckDirection(engine::Vector3 Pos) = 0;
    virtual bool IsInTank(engine::Vector3 Pos) = 0;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("EdgeToughness", EdgeToughness);
        v.Field("TankSpeedMultiplier", TankSpeedMultiplier);
    }
};

}  // namespace game
