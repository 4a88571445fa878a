#pragma once
#include "engine/math/types.h"

namespace engine {

// A half-line; the direction is unit length.
struct Ray {
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
