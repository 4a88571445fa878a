#pragma once
#include "engine/core/fields.h"

namespace game {

enum class UnlockAreaState : int32_t { Locked = 0, InProgress = 1, Finished = 2 };
const engine::EnumInfo& EnumInfoOf(UnlockAreaState);
const char* NameOf(UnlockAreaState state);

}  // namespace game
