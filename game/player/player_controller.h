#pragma once
// Wires the player's motor to the joystick: movement starts with the game,
// input is unplugged while a panel is open or the camera looks elsewhere.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"
#include "game/player/character_motor.h"
#include "game/player/input.h"

namespace game {

class PlayerController : public engine::Component, public ICameraTarget {
public:
    ScriptableEvent* GameStart = nullptr;
    InputProvider* inputProvider = nullptr;
    ScriptableTransform* playerTransform = nullptr;
    engine::Ref<CharacterMotor> motor;

    // --- ICameraTarget ---
    LookPosFunc CamlookPos() override;
    // Idempotent: plugging twice subscribes once.
    void Plug(bool plug) override;
    void SetSpeedBoostMode(engine::Vector3) override {}
    void SetSpeedBoostMode(bool) {}
    bool IsPlugged() const { return _plugged; }

    // Bound to the panel manager's first-open and last-close signals.
    void AnyPanelOpen() { Plug(false); }
    // A camera focus that unplugged the input plugs it back when it ends.
    void AllPanelClose();

    void Created() override;
    void Started() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnGameStart();

    bool _plugged = false;
};

}  // namespace game
