#include "game/tutorial/shop_button_tutorial.h"

#include "engine/ui/button.h"
#include "game/progression/shop_button.h"
#include "game/progression/shop_button_capacity.h"
#include "game/progression/shop_open_button.h"
#include "game/progression/shopping_panel.h"

namespace game {

// Added to a copy of the HUD, the step finds what it has no reference to
// under its own object: the shop button, the capacity upgrade and the
// button that closes the shop.
void ShopButton_Tutorial::Resolve() {
    if (!targetButton) targetButton = engine::Ref<ShopOpenButton>(GetComponentInChildren<ShopOpenButton>(true));
    if (!targetUpgrade) targetUpgrade = engine::Ref<ShopButton>(GetComponentInChildren<ShopButton_Capacity>(true));
    if (closeBtn) return;
    ShoppingPanel* shop = GetComponentInChildren<ShoppingPanel>(true);
    if (!shop) return;
    std::vector<engine::Button*> buttons;
    shop->GetComponentsInChildren(buttons, true);
    for (engine::Button* b : buttons)
        for (const engine::ClickBinding& c : b->clickBindings)
            if (c.target.get() == shop && c.operation == "CloseBtn") closeBtn = engine::Ref<engine::Button>(b);
}

void ShopButton_Tutorial::TutorialPrepare() {
    Resolve();
    if (ShopOpenButton* b = targetButton.get()) b->gameObject()->SetActive(false);
}

void ShopButton_Tutorial::OnTutorialTargeted() {
    Resolve();
    Invoke("StartTutorial", kStartDelay);
}

void ShopButton_Tutorial::SetClose(bool shown) {
    if (engine::Button* b = closeBtn.get()) b->gameObject()->SetActive(shown);
    if (engine::GameObject* g = closeBtn_tutorial.get()) g->SetActive(shown);
}

void ShopButton_Tutorial::StartTutorial() {
    ShopOpenButton* open = targetButton.get();
    if (open) open->gameObject()->SetActive(true);
    RaiseStart();
    ShopButton* upgrade = targetUpgrade.get();
    // An upgrade that can no longer be bought would shut the player in the shop.
    if (!upgrade || upgrade->IsMaxed()) {
        st.Get().entered = true;
        RaiseProgress();
        RaiseComplete();
        return;
    }
    if (open) open->activateTutorial(true);
    if (engine::GameObject* h = HandTutorial.get()) h->SetActive(true);
    st.Get().waiting = true;
    upgrade->BuyEvent.Add(this, &ShopButton_Tutorial::OnBuy);
    SetClose(false);
}

void ShopButton_Tutorial::OnBuy() {
    State& s = st;
    if (!s.waiting) return;
    s.waiting = false;
    if (ShopButton* upgrade = targetUpgrade.get()) upgrade->BuyEvent.Remove(this, &ShopButton_Tutorial::OnBuy);
    if (ShopOpenButton* open = targetButton.get()) open->activateTutorial(false);
    SetClose(true);
    if (engine::GameObject* h = HandTutorial.get()) h->SetActive(false);
    s.entered = true;
    RaiseProgress();
    RaiseComplete();
}

void ShopButton_Tutorial::Fields(engine::FieldVisitor& v) {
    v.Field("targetButton", targetButton);
    v.Field("targetUpgrade", targetUpgrade);
    v.Field("tut_icon", tut_icon);
    v.Field("HandTutorial", HandTutorial);
    v.Field("closeBtn", closeBtn);
    v.Field("closeBtn_tutorial", closeBtn_tutorial);
}

}  // namespace game
