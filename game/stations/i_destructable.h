#pragma once
// Something the player's tools wear down: a rock, a tree, a crop.
#include "game/player/destrcution_type.h"

namespace game {

class IDestructable {
public:
    virtual ~IDestructable() = default;
    // True when this hit used up what was left.
    virtual bool Hit(int damage) = 0;
    // The tool kind it needs.
    virtual DestrcutionType type() const = 0;
};

}  // namespace game
