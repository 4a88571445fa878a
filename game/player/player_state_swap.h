#pragma once
// The border between the peaceful side and the hunting ground: a character
// that walks through it (entering on one side, leaving on the other) changes
// mode; walking in and back out changes nothing.
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace game {

class CharacterModeSwap;

class PlayerStateSwap : public engine::Component {
public:
    struct Inside {
        engine::Ref<CharacterModeSwap> who;
        bool enteredFar = false;  // from the far side (greater z)
    };
    // The characters inside. A flat list that keeps its room: walkers cross
    // the border all the time.
    engine::RuntimeOnly<std::vector<Inside>> currentChars;

    // The mode for someone standing at `position` without having walked
    // there (a respawn): the side of the nearest active border; none when
    // the world has no border.
    static std::optional<bool> FightModeAt(engine::Vector3 position);

    void TriggerEntered(engine::Collider& other) override;
    void TriggerExited(engine::Collider& other) override;

private:
    static CharacterModeSwap* CharacterOf(const engine::Collider& other);
    Inside* Find(const CharacterModeSwap* c);
};

}  // namespace game
