#pragma once
// A marker on customers that take items; it does nothing itself.
#include "engine/core/object.h"

namespace game {

class Behaviour_GetItem : public engine::Component {};

}  // namespace game
