#include "game/combat/attack_data.h"

#include "game/core/particle_pool.h"

namespace game {

void AttackData::Fields(engine::FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("attack_ps", attack_ps);
    v.Field("knockbackForce", knockbackForce);
    v.Field("ShakeType", ShakeType);
}

}  // namespace game
