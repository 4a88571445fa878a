#include "game/player/character_mode_swap.h"

namespace game {

void CharacterModeSwap::SetFightMode(bool fightMode) {
    live.fightMode = fightMode;
    FightModeActiveEvent.Invoke(fightMode);
}

void CharacterModeSwap::Started() {
    StartRoutine(StartInCarryingMode());
}

engine::Routine CharacterModeSwap::StartInCarryingMode() {
    // Every listener has subscribed by the end of the first frame.
    co_await engine::EndOfFrame{};
    SetFightMode(false);
}

}  // namespace game
