#pragma once
// What one hit of a weapon does: damage, hit effect, knockback, camera shake.
#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/core/scriptable_values.h"
#include "game/presentation/camera/shake_type.h"

namespace game {

class ParticlePool;

class AttackData : public engine::Asset {
public:
    ScriptableProperty<int> damage;
    // The hit effect played where a hit leaves its target alive.
    engine::Ref<ParticlePool> attack_ps;
    float knockbackForce = 0.f;
    game::ShakeType ShakeType = game::ShakeType::normal;

    int Damage() const { return damage.Value(); }
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
