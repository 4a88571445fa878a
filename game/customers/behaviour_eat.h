#pragma once
// A marker on customers that eat; it does nothing itself.
#include "engine/core/object.h"

namespace game {

class Behaviour_Eat : public engine::Component {};

}  // namespace game
