#include "game/progression/shop_button_buy.h"

namespace game {

void ShopButtonBuy::TutorialPrepare() {
    if (engine::Button* b = closeBtn.get()) b->gameObject()->SetActive(false);
}

void ShopButtonBuy::OnTutorialTargeted() {
    tutorialStart_.Invoke();
    ShopButton* target = targetButton.get();
    // A maxed (or missing) upgrade can never be bought: waiting for it would
    // keep the close button hidden for good.
    if (!target || target->IsMaxed()) {
        OnPurchase();
        return;
    }
    target->BuyEvent.Add(this, &ShopButtonBuy::OnPurchase);
    if (engine::GameObject* hint = tutorialObject.get()) hint->SetActive(true);
}

void ShopButtonBuy::OnPurchase() {
    if (ShopButton* target = targetButton.get()) target->BuyEvent.Remove(this, &ShopButtonBuy::OnPurchase);
    if (engine::GameObject* hint = tutorialObject.get()) hint->SetActive(false);
    if (engine::Button* b = closeBtn.get()) {
        b->gameObject()->SetActive(true);
        b->onClick.Add(this, &ShopButtonBuy::CloseStep);
    } else {
        // Nothing to close with: the purchase ends the step.
        CloseStep();
    }
}

void ShopButtonBuy::CloseStep() {
    if (engine::Button* b = closeBtn.get()) b->onClick.Remove(this, &ShopButtonBuy::CloseStep);
    tutorialComplete_.Invoke();
}

void ShopButtonBuy::Fields(engine::FieldVisitor& v) {
    v.Field("targetButton", targetButton);
    v.Field("tutorialObject", tutorialObject);
    v.Field("closeBtn", closeBtn);
}

}  // namespace game
