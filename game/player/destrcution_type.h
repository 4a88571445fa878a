#pragma once
// The four kinds of tool; their member names also form the tools' save keys.
#include <cstdint>
#include <string>

#include "engine/core/fields.h"

namespace game {

enum class DestrcutionType : int32_t { Mine = 0, Chop = 1, Harvest = 2, Slice = 3 };
inline constexpr int kDestrcutionTypeCount = 4;

const engine::EnumInfo& EnumInfoOf(DestrcutionType);
std::string NameOf(DestrcutionType type);

}  // namespace game
