#include "game/progression/shop_button_buy.h"

#include "engine/core/runtime.h"
#include "game/progression/shopping_panel.h"

namespace game {

void ShopButtonBuy::Resolve() {
    if (targetButton || upgradeName.empty()) return;
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return;
    for (ShopButton* b : rt->FindObjectsOfType<ShopButton>(true))
        if (b->UpgradeName() == upgradeName) {
            targetButton = engine::Ref<ShopButton>(b);
            return;
        }
}

bool ShopButtonBuy::IsShopsOwn(const engine::Button& b) { return b.GetComponentInParent<ShoppingPanel>() != nullptr; }

void ShopButtonBuy::TutorialPrepare() {
    Resolve();
    if (engine::Button* b = closeBtn.get()) b->gameObject()->SetActive(false);
}

void ShopButtonBuy::OnTutorialTargeted() {
    Resolve();
    tutorialStart_.Invoke();
    ShopButton* target = targetButton.get();
    // A maxed (or missing) upgrade can never be bought, and one bought before
    // its step (a player ahead of the guide, or a restart between the purchase
    // and the press) has nothing left to wait for: either would keep the step
    // open for good.
    if (!target || target->IsMaxed() || target->CurrentLevel() > 0) {
        if (engine::Button* b = closeBtn.get(); b && IsShopsOwn(*b)) b->gameObject()->SetActive(true);
        tutorialComplete_.Invoke();
        return;
    }
    waiting_ = Waiting::Purchase;
    target->BuyEvent.Add(this, &ShopButtonBuy::OnPurchase);
    if (engine::GameObject* hint = tutorialObject.get()) hint->SetActive(true);
}

void ShopButtonBuy::OnPurchase() {
    if (waiting_.Get() != Waiting::Purchase) return;
    if (ShopButton* target = targetButton.get()) target->BuyEvent.Remove(this, &ShopButtonBuy::OnPurchase);
    if (engine::GameObject* hint = tutorialObject.get()) hint->SetActive(false);
    if (engine::Button* b = closeBtn.get()) {
        waiting_ = Waiting::Close;
        b->gameObject()->SetActive(true);
        b->onClick.Add(this, &ShopButtonBuy::CloseStep);
    } else {
        // Nothing to close with: the purchase ends the step.
        CloseStep();
    }
}

void ShopButtonBuy::CloseStep() {
    waiting_ = Waiting::Nothing;
    if (engine::Button* b = closeBtn.get()) {
        b->onClick.Remove(this, &ShopButtonBuy::CloseStep);
        // A "Done" of the hint goes with the step, and takes the shop with it;
        // the shop's own close button stays and closes the shop itself.
        if (!IsShopsOwn(*b)) {
            b->gameObject()->SetActive(false);
            if (ShoppingPanel* shop = ShoppingPanel::Instance; shop && shop->IsActive()) shop->CloseBtn();
        }
    }
    tutorialComplete_.Invoke();
}

void ShopButtonBuy::Fields(engine::FieldVisitor& v) {
    v.Field("targetButton", targetButton);
    v.Field("tutorialObject", tutorialObject);
    v.Field("closeBtn", closeBtn);
    v.Field("upgradeName", upgradeName);
}

}  // namespace game
