#include "game/progression/upgrade_effect.h"

#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/progression/shopping_panel.h"

namespace game {

void UpgradeEffect::Started() {
    // Persistent values are loaded by now, so these subscriptions stay.
    if (targetValue_I) targetValue_I->ValueChangeEvent.Add(this, &UpgradeEffect::OnIntChange);
    if (targetValue_F) targetValue_F->ValueChangeEvent.Add(this, &UpgradeEffect::OnFloatChange);
}

void UpgradeEffect::Present() {
    ShoppingPanel* shop = ShoppingPanel::Instance;
    // Reopen only a shop this took away: an area bought in the world opens no menu.
    if (shop && shop->IsActive()) reopenShop = true;
    ShoppingPanel::HidePanel();
    engine::Ref<UpgradeEffect> self(this);
    CameraFocusManager::SetTemporaryFocus(
        &transform(),
        [self] {
            if (self) self->Invoke("PlayEffect", kEffectDelay);
        },
        true, kFocusDuration, CameraFocusManager::kDefaultAfterPanelDelay, engine::Vector3(0.f),
        CameraFocusManager::kDefaultSpeed);
    if (CameraController* c = CameraController::Instance) c->SetZoomAmount(kZoom, kFocusDuration);
    CancelInvoke("ShowShop");
    Invoke("ShowShop", kFocusDuration);
}

void UpgradeEffect::PlayEffect() {
    if (engine::ParticleSystem* p = ps.get()) p->Play();
}

void UpgradeEffect::ShowShop() {
    if (!reopenShop) return;
    reopenShop = false;
    ShoppingPanel::ShowPanel();
}

void UpgradeEffect::Operations(engine::OperationTable& ops) {
    ops.Add("PlayEffect", &UpgradeEffect::PlayEffect);
    ops.Add("ShowShop", &UpgradeEffect::ShowShop);
}

}  // namespace game
