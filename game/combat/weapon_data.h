#pragma once
// One weapon: how far it reaches, how often it shoots, what it shoots, what a
// hit does and the model held in the hand.
#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace game {

class AttackData;
class Projectile;
class Weapon;

class WeaponData : public engine::Asset {
public:
    // Engage radius.
    float Range = 0.f;
    // Seconds between shots.
    float FireRate = 1.f;
    engine::Ref<Projectile> bullet;
    AttackData* hitData = nullptr;
    bool RightHanded = true;
    engine::Ref<Weapon> weapon;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
