#include "game/items/captured_item.h"

#include <algorithm>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/colour.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"

namespace game {

void CapturedItem::Started() {
    if (isUnlocked()) {
        gameObject()->SetActive(false);
        return;
    }
    if (notif) notif->SetActive(true);
    if (engine::Material* source = engine::Resources::Load<engine::Material>(kSilhouette)) {
        silhouette = std::make_shared<engine::Material>(*source);
        for (auto& r : renderers) {
            if (!r) continue;
            std::vector<engine::Material*> list = r->SharedMaterials();
            list.push_back(silhouette.get());
            r->SetSharedMaterials(std::move(list));
        }
        SetAlpha(maxAlpha);
    } else {
        engine::Log::Warning(std::string("CapturedItem on '") + gameObject()->Name() + "': no material " +
                             kSilhouette + "; shown without a silhouette");
    }
    if (zone) zone->Activate(false);
    if (activatePs) {
        activatePs->Stop(true);
        if (anim) anim->Stop();
    }
}

void CapturedItem::Enabled() {
    EnableEvent.Invoke();
}

void CapturedItem::Destroyed() {
    // The renderers point at our copy; leave them none that dies with us.
    engine::Material* mine = silhouette.get();
    if (!mine) return;
    for (auto& r : renderers) {
        if (!r) continue;
        std::vector<engine::Material*> list = r->SharedMaterials();
        std::erase(list, mine);
        r->SetSharedMaterials(std::move(list));
    }
}

void CapturedItem::SetAlpha(float a) {
    if (engine::Material* m = silhouette.get()) m->SetFloat("_Alpha", a);
}

void CapturedItem::Activate() {
    if (isUnlocked() || activated) return;
    activated = true;
    if (activatePs) {
        activatePs->Play(true);
        if (anim) anim->Play();
    }
    if (notif) notif->SetActive(false);
    if (zone) zone->Activate(true);
    fade = 0.f;
    if (!focus) return;
    // Show the player what just woke up, zoomed in, then hand the camera back.
    CameraFocusManager::SetTemporaryFocus(&transform(), nullptr, true, kFocusDuration,
                                          CameraFocusManager::kDefaultAfterPanelDelay, engine::Vector3(0.f),
                                          CameraFocusManager::kDefaultSpeed);
    if (CameraController* c = CameraController::Instance) c->SetZoomAmount(kFocusZoom, kFocusDuration);
}

void CapturedItem::Tick() {
    if (fade < 0.f) return;
    fade = std::min(fade + engine::Time::DeltaTime(), kFadeDuration);
    SetAlpha((1.f - fade / kFadeDuration) * maxAlpha);
    if (fade >= kFadeDuration) fade = -1.f;
}

void CapturedItem::Unlock() {
    UnlockEvent.Invoke();
}

void CapturedItem::Deactive() {
    if (glowing.Get().IsRunning()) return;
    glowing.Get() = StartRoutine(Glow());
}

engine::Routine CapturedItem::Glow() {
    fade = -1.f;
    if (engine::Material* m = silhouette.get()) m->SetColor("_Col", *engine::Colour::FromHex("#00F8FF"));
    const auto& keys = glowCurve.Keys();
    const float length = keys.empty() ? 0.f : keys.back().time;
    for (float t = 0.f; t < length;) {
        SetAlpha(glowCurve.Evaluate(t));
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
    }
    SetAlpha(glowCurve.Evaluate(length));
    if (deactivePS) deactivePS->Play(transform().Position(), -1.f, true);
    gameObject()->SetActive(false);
}

}  // namespace game
