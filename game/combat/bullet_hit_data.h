#pragma once
// What a projectile reports when it touches a damageable.
#include "engine/math/types.h"

namespace game {

class IDamagable;

struct BulletHitData {
    IDamagable* hitTarget = nullptr;
    // The direction of flight at contact (horizontal, unit length).
    engine::Vector3 BulletDir{0.f};
    // The projectile's position at contact.
    engine::Vector3 HitPos{0.f};
};

}  // namespace game
