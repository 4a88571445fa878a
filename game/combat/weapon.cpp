#include "game/combat/weapon.h"

#include "engine/core/runtime.h"

namespace game {

Weapon* Weapon::Create(engine::Transform* parent) const {
    Weapon* copy = engine::Instantiate(*this, parent);
    if (!copy) return nullptr;
    copy->transform().SetLocalPosition(transform().LocalPosition());
    copy->transform().SetLocalRotation(transform().LocalRotation());
    return copy;
}

void Weapon::shoot() {
    if (engine::ParticleSystem* flash = ps.get()) flash->Play(true);
}

engine::Transform* Weapon::MuzzlePoint() {
    engine::Transform* m = Muzzle.get();
    return m ? m : &transform();
}

}  // namespace game
