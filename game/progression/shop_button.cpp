#include "game/progression/shop_button.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/audio/audio_events.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.get()) o->SetActive(on);
}
template <class C>
void ShowObjectOf(const engine::Ref<C>& c, bool on) {
    if (C* x = c.get()) x->gameObject()->SetActive(on);
}
}  // namespace

std::string ShopButton::lvltext() const {
    return level_prefix + " Lvl. " + std::to_string(state_.currentLevel + 1);
}

bool ShopButton::CanBuyWithCash() const {
    if (!state_.initialised || state_.isMaxed || !currency || !cashType) return false;
    int cost = NextLevelCost();
    return cost == 0 || (cost > 0 && currency->Has(cashType, cost));
}

bool ShopButton::CanBuyWithGems() const {
    if (!state_.initialised || state_.isMaxed || !currency || !gemType) return false;
    int next = state_.currentLevel + 1;
    if (next >= static_cast<int>(GemCosts.size())) return false;
    int cost = NextLevelGemCost();
    return cost == 0 || (cost > 0 && currency->Has(gemType, cost));
}

void ShopButton::Init() {
    State& s = state_;
    s.maxLevel = static_cast<int>(Costs.size());
    if (s.maxLevel < 2)
        ReportOnce("Costs needs at least two entries (level 0 is the free start), got " +
                   std::to_string(s.maxLevel));
    // A stored level beyond this button's levels (or below 0) would index past its lists.
    int saved = SaveKey().empty() ? 0 : engine::Prefs::GetInt(SaveKey(), 0);
    s.currentLevel = std::clamp(saved, 0, std::max(0, s.maxLevel - 1));
    s.initialised = true;
    if (engine::Text* t = Level_txt.get()) t->SetText(lvltext());
    SetAsBought(s.currentLevel + 1 >= s.maxLevel);
    Action();
    if (!s.isMaxed) UpdateUI();
    if (s.maxLevel < 2) return;
    if (Costs[1] == 0) {
        ShowObjectOf(BuyBtn, false);
    } else if (engine::Button* b = BuyBtn.get(); b && !s.buyConnected) {
        b->onClick.Add(this, &ShopButton::Buybtn_Click);
        s.buyConnected = true;
    }
}

bool ShopButton::BuyWith(ItemType* type, int cost) {
    if (!state_.initialised || state_.isMaxed || !currency || !type || cost < 0) return false;
    // A free level needs no entry of the type in the inventory.
    if (cost > 0 && !currency->Use(type, cost)) return false;
    Buy();
    return true;
}

void ShopButton::Buybtn_Click() {
    BuyWith(cashType, NextLevelCost());
}

void ShopButton::GemBtn_Click() {
    if (state_.currentLevel + 1 >= static_cast<int>(GemCosts.size())) return;
    BuyWith(gemType, NextLevelGemCost());
}

void ShopButton::Buy() {
    AddLevel(1);
    if (engine::ClipPlayer* a = anim.get()) {
        a->Rewind("ShopItem_bounce");
        a->Play("ShopItem_bounce");
    }
    if (Click_sfx) Click_sfx->PlayClip();
    if (engine::Text* t = Level_txt.get()) t->SetText(lvltext());
    BuyEvent.Invoke();
    UpdateUI();
}

void ShopButton::AddLevel(int LevelCount) {
    State& s = state_;
    s.currentLevel = std::clamp(s.currentLevel + LevelCount, 0, std::max(0, s.maxLevel - 1));
    Action();
    // Judged on the level reached, so a jump of several levels is not maxed early.
    SetAsBought(s.currentLevel + 1 >= s.maxLevel);
    if (!SaveKey().empty()) engine::Prefs::SetInt(SaveKey(), s.currentLevel);
}

void ShopButton::SetAsBought(bool IsBought) {
    state_.isMaxed = IsBought;
    Show(ButtonsObject, !IsBought);
    ShowObjectOf(tickImage, IsBought);
}

void ShopButton::UpdateUI() {
    if (!state_.initialised || state_.isMaxed) return;
    if (engine::Button* b = BuyBtn.get()) b->SetInteractable(CanBuyWithCash());
    if (engine::Text* t = Cash_txt.get()) t->SetText(std::to_string(NextLevelCost()));
    // The gem price follows the level too, where the button has one.
    if (state_.currentLevel + 1 < static_cast<int>(GemCosts.size())) {
        if (engine::Text* t = Gem_txt.get()) t->SetText(std::to_string(NextLevelGemCost()));
        if (engine::Button* b = GemBtn.get()) b->SetInteractable(CanBuyWithGems());
    }
}

void ShopButton::CheckActive() {
    bool on = IsActive();
    for (auto& g : activeGraphics) Show(g, on);
    Show(DeactiveGraphic, !on);
}

void ShopButton::Enabled() {
    anim = engine::Ref<engine::ClipPlayer>(GetComponent<engine::ClipPlayer>());
    UpdateUI();
    if (currency) currency->InventoryUpdateEvent().Add(this, &ShopButton::CurrencyChanged, WhileEnabled());
}

void ShopButton::ReportOnce(const std::string& what) const {
    if (state_.reported) return;
    state_.reported = true;
    engine::Log::Error(ClassInfo().name + " on '" + gameObject()->Name() + "': " + what);
}

void ShopButton::Fields(engine::FieldVisitor& v) {
    v.Field("currency", currency);
    v.Field("cashType", cashType);
    v.Field("gemType", gemType);
    v.Field("activeGraphics", activeGraphics);
    v.Field("DeactiveGraphic", DeactiveGraphic);
    v.Field("isActive", isActive);
    v.Field("MinLevel", MinLevel);
    v.Field("ButtonsObject", ButtonsObject);
    v.Field("BuyBtn", BuyBtn);
    v.Field("GemBtn", GemBtn);
    v.Field("Cash_txt", Cash_txt);
    v.Field("Gem_txt", Gem_txt);
    v.Field("level_prefix", level_prefix);
    v.Field("Level_txt", Level_txt);
    v.Field("Tick", tickImage);
    v.Field("Click_sfx", Click_sfx);
    v.Field("Costs", Costs);
    v.Field("GemCosts", GemCosts);
}

void ShopButton::Operations(engine::OperationTable& ops) {
    ops.Add("Buybtn_Click", &ShopButton::Buybtn_Click);
    ops.Add("GemBtn_Click", &ShopButton::GemBtn_Click);
}

}  // namespace game
