#include "game/combat/weapon_swaper.h"

#include "engine/anim/animator.h"
#include "game/player/player_anim_callback.h"

namespace game {

void WeaponSwaper::OnStateEnter(engine::Animator& animator, const engine::StateInfo&, int) {
    if (!looked) {
        comp = engine::Ref<PlayerAnimCallback>(animator.gameObject()->GetComponent<PlayerAnimCallback>());
        looked = true;
    }
    if (PlayerAnimCallback* c = comp.get()) c->Swap(right);
}

}  // namespace game
