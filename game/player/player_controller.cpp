#include "game/player/player_controller.h"

#include "engine/core/runtime.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/ui/panels.h"

namespace game {

LookPosFunc PlayerController::CamlookPos() {
    engine::Ref<engine::Transform> t(&transform());
    return [t] { return t ? t->Position() : engine::Vector3(0.f); };
}

void PlayerController::Plug(bool plug) {
    CharacterMotor* m = motor.get();
    if (!m || !inputProvider) return;
    if (plug) {
        if (_plugged) return;
        // The motor's handlers, but ours: they go when this controller does.
        inputProvider->OnTouch().Add(m, &CharacterMotor::OnTouch, life());
        inputProvider->OnDrag().Add(m, &CharacterMotor::Move, life());
        _plugged = true;
        return;
    }
    if (_plugged) {
        inputProvider->OnTouch().Remove(m, &CharacterMotor::OnTouch);
        inputProvider->OnDrag().Remove(m, &CharacterMotor::Move);
        _plugged = false;
    }
    // Runs even when nothing was plugged. The release of a drag in progress no longer reaches the
    // motor through the event, so it is delivered here.
    m->OnTouch(false);
}

void PlayerController::AllPanelClose() {
    if (!CameraFocusManager::HoldsInput()) Plug(true);
}

void PlayerController::Created() {
    if (!motor) motor = engine::Ref<CharacterMotor>(gameObject()->GetComponent<CharacterMotor>());
    if (playerTransform) playerTransform->SetTransform(&transform());
}

void PlayerController::Started() {
    if (CharacterMotor* m = motor.get()) m->SetCanMove(false, false);
    Plug(true);
    CameraFocusManager::SetMainFocus(this);
    GameUIPanelsManager::OnAnyPanelShow().Add(this, &PlayerController::AnyPanelOpen);
    GameUIPanelsManager::OnAllPanelsHide().Add(this, &PlayerController::AllPanelClose);
    // A panel that opened before us (the start panel) has already signalled.
    if (GameUIPanelsManager::IsAnyPanelActive()) Plug(false);
    if (GameStart) {
        GameStart->Event.Add(this, &PlayerController::OnGameStart);
    } else if (CharacterMotor* m = motor.get()) {
        // No start signal to wait for: steerable at once (panels still unplug input).
        m->SetCanMove(true, true);
    }
}

void PlayerController::OnGameStart() {
    // One shot.
    if (GameStart) GameStart->Event.Remove(this, &PlayerController::OnGameStart);
    if (CharacterMotor* m = motor.get()) m->SetCanMove(true, true);
}

void PlayerController::Fields(engine::FieldVisitor& v) {
    v.Field("GameStart", GameStart);
    v.Field("inputProvider", inputProvider);
    v.Field("playerTransform", playerTransform);
    v.Field("motor", motor);
}

}  // namespace game
