#include "game/player/player_anim_callback.h"

#include "game/combat/fight_manager.h"
#include "game/combat/weapon_manager.h"

namespace game {

void PlayerAnimCallback::Fields(engine::FieldVisitor& v) {
    v.Field("manager", manager);
}

void PlayerAnimCallback::Created() {
    if (!manager) manager = engine::Ref<FightManager>(gameObject()->GetComponentInParent<FightManager>());
}

void PlayerAnimCallback::Fire() {
    if (FightManager* m = manager.get()) m->Fire();
}

void PlayerAnimCallback::Swap(bool right) {
    FightManager* m = manager.get();
    if (WeaponManager* w = m ? m->weaponManager() : nullptr) w->SwapHand(right);
}

void playerAnimEffect::FootReach(int index) {
    if (index < 0 || index >= static_cast<int>(ps.size())) return;
    if (engine::ParticleSystem* p = ps[static_cast<size_t>(index)].get()) p->Play(true);
}

}  // namespace game
