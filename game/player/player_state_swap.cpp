#include "game/player/player_state_swap.h"

#include "engine/physics/collider.h"
#include "game/player/character_mode_swap.h"

namespace game {

CharacterModeSwap* PlayerStateSwap::CharacterOf(const engine::Collider& other) {
    if (!other.CompareTag("Container")) return nullptr;
    return other.gameObject()->GetComponentInParent<CharacterModeSwap>();
}

PlayerStateSwap::Inside* PlayerStateSwap::Find(const CharacterModeSwap* c) {
    for (Inside& i : currentChars)
        if (i.who.Unchecked() == c) return &i;
    return nullptr;
}

void PlayerStateSwap::TriggerEntered(engine::Collider& other) {
    CharacterModeSwap* c = CharacterOf(other);
    if (!c) return;
    // One that died inside may leave its address to a newcomer.
    std::erase_if(currentChars.Get(), [](const Inside& i) { return !i.who; });
    const bool farSide = c->transform().Position().z > transform().Position().z;
    if (Inside* i = Find(c))
        i->enteredFar = farSide;
    else
        currentChars.push_back({engine::Ref<CharacterModeSwap>(c), farSide});
}

void PlayerStateSwap::TriggerExited(engine::Collider& other) {
    CharacterModeSwap* c = CharacterOf(other);
    if (!c) return;
    Inside* i = Find(c);
    if (!i) return;
    const bool enteredFar = i->enteredFar;
    currentChars.erase(currentChars.begin() + (i - currentChars.data()));
    const bool farSide = c->transform().Position().z > transform().Position().z;
    // Towards lower z is into the hunting ground.
    if (farSide != enteredFar) c->SetFightMode(!farSide);
}

}  // namespace game
