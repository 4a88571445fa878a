#pragma once
// The weapon model held in a fighter's hand: where shots leave it and its flash.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/particles.h"

namespace game {

class Weapon : public engine::Component {
public:
    engine::Ref<engine::Transform> Muzzle;
    // Muzzle flash; optional.
    engine::Ref<engine::ParticleSystem> ps;

    // Called on a template: a new copy under parent (not pooled), at the
    // template's own local pose.
    Weapon* Create(engine::Transform* parent) const;
    void shoot();
    // The muzzle, or the weapon itself when it has none.
    engine::Transform* MuzzlePoint();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("Muzzle", Muzzle);
        v.Field("ps", ps);
    }
};

}  // namespace game
