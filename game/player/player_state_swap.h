#pragma once
// The border between the peaceful side and the hunting ground: a character
// that walks through it (entering on one side, leaving on the other) changes
// mode; walking in and back out changes nothing.
#include <map>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace game {

class CharacterModeSwap;

class PlayerStateSwap : public engine::Component {
public:
    // Whether each character inside entered from the far side (greater z).
    engine::RuntimeOnly<std::map<engine::Ref<CharacterModeSwap>, bool>> currentChars;

    // The mode for someone standing at `position` without having walked
    // there (a respawn): the side of the nearest active border; none when
    // the world has no border.
    static std::optional<bool> FightModeAt(engine::Vector3 position);

    void TriggerEntered(engine::Collider& other) override;
    void TriggerExited(engine::Collider& other) override;

private:
    static CharacterModeSwap* CharacterOf(const engine::Collider& other);
};

}  // namespace game
