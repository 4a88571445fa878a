#include "game/progression/shopping_panel.h"

#include "engine/core/random.h"

namespace game {

void ShoppingPanel::Created() {
    GameUIPanelSingletone<ShoppingPanel>::Created();
    if (!Anim && content) Anim = engine::Ref<engine::ClipPlayer>(content->GetComponent<engine::ClipPlayer>());
    if (engine::ClipPlayer* a = Anim.get()) a->OnClipEnd.Add(this, &ShoppingPanel::ClipEnded);
    for (auto& b : AllButtons)
        if (ShopButton* button = b.get()) button->Init();
}

void ShoppingPanel::Started() {
    InvokeRepeating("CheckCanBuy", 1.f, 1.f);
}

void ShoppingPanel::Enabled() {
    GameUIPanel::Enabled();
    SelectTab(PreSelect);
    for (size_t j = 0; j < Tabs.size(); ++j)
        if (static_cast<int>(j) != PreSelect)
            if (engine::GameObject* dot = Tabs[j].Notif.get()) dot->SetActive(true);
}

void ShoppingPanel::OnShow() {
    if (engine::ClipPlayer* a = Anim.get()) a->Play(kOpenClip);
    if (engine::GameObject* c = content.get()) c->transform().SetLocalScale(engine::Vector3(1.f));
    for (auto& b : AllButtons)
        if (ShopButton* button = b.get()) button->CheckActive();
}

void ShoppingPanel::CloseBtn() {
    engine::ClipPlayer* a = Anim.get();
    // Without its clip the panel would never close: close at once then.
    if (!a || !a->GetClip(kCloseClip) || !a->IsActiveAndEnabled()) {
        Hide();
        return;
    }
    if (!a->IsPlaying(kCloseClip)) a->Rewind(kCloseClip);
    a->Play(kCloseClip);
}

void ShoppingPanel::ClipEnded(const std::string& name) {
    if (name == kCloseClip) Hide();
}

void ShoppingPanel::SelectTab(int index) {
    // An index past the tabs would hide every page.
    if (index < 0 || index >= static_cast<int>(Tabs.size())) return;
    for (size_t j = 0; j < Tabs.size(); ++j)
        if (engine::GameObject* page = Tabs[j].Panel.get()) page->SetActive(static_cast<int>(j) == index);
    if (engine::GameObject* dot = Tabs[static_cast<size_t>(index)].Notif.get()) dot->SetActive(false);
    PreSelect = index;
}

void ShoppingPanel::CheckCanBuy() {
    bool any = false;
    for (auto& b : AllButtons) {
        ShopButton* button = b.get();
        // A button that cash does not buy leaves the badge alone.
        if (button && !button->IsMaxed() && button->IsActive() && button->SoldForCash() &&
            button->CanBuyWithCash())
            any = true;
    }
    if (engine::GameObject* badge = Notif_icon.get()) badge->SetActive(any);
}

std::pair<bool, int> ShoppingPanel::HasBuyable() const {
    int first = -1;
    int index = -1;
    for (size_t i = 0; i < AllButtons.size(); ++i) {
        ShopButton* button = AllButtons[i].get();
        if (!button || button->IsMaxed() || button->NextLevelCost() <= 0 || !button->CanBuyWithCash())
            continue;
        if (first < 0) first = static_cast<int>(i);
        if (engine::Random::Int(1, 2) == 1) index = static_cast<int>(i);
    }
    if (first < 0) return {false, 0};
    // When no draw hits, the first one stands, so the index always names a buyable button.
    return {true, index >= 0 ? index : first};
}

void ShoppingPanel::ReapplyButtonInfo() {
    for (auto& b : AllButtons)
        if (ShopButton* button = b.get()) button->Action();
}

void ShoppingPanel::Fields(engine::FieldVisitor& v) {
    GameUIPanel::Fields(v);
    v.Field("TabSelectImg", TabSelectImg);
    v.Field("TabDeselectImg", TabDeselectImg);
    v.Field("Tabs", Tabs);
    v.Field("AllButtons", AllButtons);
    v.Field("Notif_icon", Notif_icon);
    v.Field("Anim", Anim);
    v.Field("PreSelect", PreSelect);
}

void ShoppingPanel::Operations(engine::OperationTable& ops) {
    GameUIPanel::Operations(ops);
    ops.Add("CloseBtn", &ShoppingPanel::CloseBtn);
    ops.Add("Open_btn", &ShoppingPanel::Open_btn);
    ops.Add("SelectTab", &ShoppingPanel::SelectTab);
    ops.Add("CheckCanBuy", &ShoppingPanel::CheckCanBuy);
    ops.Add("ReapplyButtonInfo", &ShoppingPanel::ReapplyButtonInfo);
}

}  // namespace game
