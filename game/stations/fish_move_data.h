#pragma once
// A roaming area's advice to an animal at some position.
#include "engine/core/fields.h"
#include "engine/math/types.h"

namespace game {

struct FishMoveData {
    // Suggested heading; not necessarily unit length.
    engine::Vector3 Direction{0.f, 0.f, 1.f};
    // Degrees taken off the animal's widest random spread.
    float AngleOffset = 0.f;
    bool IsInside = true;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Direction", Direction);
        v.Field("AngleOffset", AngleOffset);
        v.Field("IsInside", IsInside);
    }
};

}  // namespace game
