#include "game/combat/weapon_data.h"

#include "game/combat/attack_data.h"
#include "game/combat/projectile.h"
#include "game/combat/weapon.h"

namespace game {

void WeaponData::Fields(engine::FieldVisitor& v) {
    v.Field("Range", Range);
    v.Field("FireRate", FireRate);
    v.Field("bullet", bullet);
    v.Field("hitData", hitData);
    v.Field("RightHanded", RightHanded);
    v.Field("weapon", weapon);
}

}  // namespace game
