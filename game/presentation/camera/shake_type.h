#pragma once
#include "engine/core/fields.h"

namespace game {

// How hard a hit shakes the camera.
enum class ShakeType : int32_t { normal = 0, high = 1 };
const engine::EnumInfo& EnumInfoOf(ShakeType);

}  // namespace game
