#pragma once
// Anything that attacks: a fighter's targeting.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace game {

class AttackData;

class IAttacker {
public:
    virtual ~IAttacker() = default;
    virtual engine::Transform* hiterTransform() = 0;
    // Raised on every hit that reached a damageable, killing or not, with
    // the hit position and the attack that landed.
    virtual engine::Event<engine::Vector3, AttackData*>& AttackHitedEvent() = 0;
    // Raised when a shot leaves the weapon.
    virtual engine::Event<>& AttackStartEvent() = 0;
};

}  // namespace game
