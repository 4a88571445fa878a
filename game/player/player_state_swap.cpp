#include "game/player/player_state_swap.h"

#include "engine/physics/collider.h"
#include "game/player/character_mode_swap.h"

namespace game {

CharacterModeSwap* PlayerStateSwap::CharacterOf(const engine::Collider& other) {
    if (!other.CompareTag("Container")) return nullptr;
    return other.gameObject()->GetComponentInParent<CharacterModeSwap>();
}

void PlayerStateSwap::TriggerEntered(engine::Collider& other) {
    CharacterModeSwap* c = CharacterOf(other);
    if (!c) return;
    const bool farSide = c->transform().Position().z > transform().Position().z;
    currentChars[engine::Ref<CharacterModeSwap>(c)] = farSide;
}

void PlayerStateSwap::TriggerExited(engine::Collider& other) {
    CharacterModeSwap* c = CharacterOf(other);
    if (!c) return;
    auto it = currentChars.find(engine::Ref<CharacterModeSwap>(c));
    if (it == currentChars.end()) return;
    const bool enteredFar = it->second;
    currentChars.erase(it);
    const bool farSide = c->transform().Position().z > transform().Position().z;
    // Towards lower z is into the hunting ground.
    if (farSide != enteredFar) c->SetFightMode(!farSide);
}

}  // namespace game
