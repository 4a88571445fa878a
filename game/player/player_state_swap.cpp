#include "game/player/player_state_swap.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/runtime.h"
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

std::optional<bool> PlayerStateSwap::FightModeAt(engine::Vector3 position) {
    std::vector<PlayerStateSwap*> borders;
    engine::Runtime::Get().FindObjectsOfType(borders);
    std::optional<bool> fight;
    float nearest = std::numeric_limits<float>::infinity();
    for (PlayerStateSwap* b : borders) {
        if (!b->IsActiveAndEnabled()) continue;
        const float z = b->transform().Position().z;
        const float d = std::abs(position.z - z);
        if (d >= nearest) continue;
        nearest = d;
        fight = position.z <= z;
    }
    return fight;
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
    // Towards lower z is into the hunting ground. A respawn inside the band
    // may already have set the mode of the side it leaves on.
    if (farSide != enteredFar && c->FightMode() != !farSide) c->SetFightMode(!farSide);
}

}  // namespace game
