#include "game/player/character_mode_swap.h"

#include "game/combat/i_damagable.h"
#include "game/player/player_state_swap.h"

namespace game {

void CharacterModeSwap::SetFightMode(bool fightMode) {
    live.fightMode = fightMode;
    FightModeActiveEvent.Invoke(fightMode);
}

void CharacterModeSwap::Started() {
    StartRoutine(StartInCarryingMode());
    // A respawn moves the character without crossing the border, so the
    // border never hears of it.
    if (IDamagable* d = gameObject()->GetComponent<IDamagable>())
        d->OnRespawnedEvent().Add(this, &CharacterModeSwap::MatchWhereItStands);
}

void CharacterModeSwap::MatchWhereItStands() {
    const std::optional<bool> fight = PlayerStateSwap::FightModeAt(transform().Position());
    if (fight && *fight != live.fightMode) SetFightMode(*fight);
}

engine::Routine CharacterModeSwap::StartInCarryingMode() {
    // Every listener has subscribed by the end of the first frame.
    co_await engine::EndOfFrame{};
    SetFightMode(false);
}

}  // namespace game
