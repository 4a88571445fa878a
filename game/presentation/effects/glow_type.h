#pragma once
// How a glow flash looks: a flat colour or a rim light.
#include <cstdint>

#include "engine/core/fields.h"

namespace game {

enum class GlowType : int32_t { Color = 0, Fresnel = 1 };
const engine::EnumInfo& EnumInfoOf(GlowType);

}  // namespace game
