#include "game/player/afk_check.h"

#include "game/player/input.h"
#include "game/ui/panels.h"

namespace game {

void AFKCheck::Started() {
    GameUIPanelsManager::OnAllPanelsHide().Add(this, &AFKCheck::Plug);
    GameUIPanelsManager::OnAnyPanelShow().Add(this, &AFKCheck::UnPlug);
    Plug();
}

void AFKCheck::Destroyed() {
    UnPlug();
}

void AFKCheck::Plug() {
    if (plugged || !inputProvider) return;
    if (InputManager* m = inputProvider->InputManager()) {
        m->OnTouchEvent.Add(this, &AFKCheck::OnTouch);
        plugged = true;
    }
}

void AFKCheck::UnPlug() {
    if (!plugged) return;
    plugged = false;
    if (InputManager* m = inputProvider ? inputProvider->CachedInputManager() : nullptr)
        m->OnTouchEvent.Remove(this, &AFKCheck::OnTouch);
}

void AFKCheck::OnTouch(bool touching) {
    CancelInvoke("Afk");
    if (!touching) {
        Invoke("Afk", static_cast<float>(afkTimer));
    } else if (isAfking) {
        isAfking = false;
        if (afkBool) afkBool->SetValue(false);
    }
}

void AFKCheck::Afk() {
    isAfking = true;
    if (afkBool) afkBool->SetValue(true);
}

}  // namespace game
