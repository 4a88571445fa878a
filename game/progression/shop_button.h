#pragma once
// One levelled upgrade in the shop: shows its level and the next level's
// price, sells that level for cash (or gems), applies the bought level's
// value to the game and keeps the level in the store.
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/scriptable_values.h"

namespace game {

class HyperAudioEvent;
class Inventory;
class ItemType;

class ShopButton : public engine::Component {
public:
    Inventory* currency = nullptr;
    ItemType* cashType = nullptr;
    ItemType* gemType = nullptr;
    std::vector<engine::Ref<engine::GameObject>> activeGraphics;
    engine::Ref<engine::GameObject> DeactiveGraphic;
    ScriptableProperty<bool> isActive;
    int MinLevel = 0;
    engine::Ref<engine::GameObject> ButtonsObject;
    engine::Ref<engine::Button> BuyBtn;
    engine::Ref<engine::Button> GemBtn;
    engine::Ref<engine::Text> Cash_txt;
    engine::Ref<engine::Text> Gem_txt;
    std::string level_prefix;
    engine::Ref<engine::Text> Level_txt;
    // Authored as "Tick" (the name of a frame hook here).
    engine::Ref<engine::Image> tickImage;
    HyperAudioEvent* Click_sfx = nullptr;
    // Entry n is the price of reaching level n; entry 0 is the free start.
    std::vector<int> Costs;
    std::vector<int> GemCosts;

    // After every purchase.
    engine::Event<> BuyEvent;

    ShopButton() { isActive.value = true; }

    virtual std::string SaveKey() const = 0;
    virtual std::string UpgradeName() const = 0;

    bool IsActive() const { return isActive.Value(); }
    bool IsMaxed() const { return state_.isMaxed; }
    int MaxLevel() const { return state_.maxLevel; }
    // 0-based.
    int CurrentLevel() const { return state_.currentLevel; }
    // Meaningful while not maxed.
    int NextLevelCost() const { return At(Costs, state_.currentLevel + 1); }
    int NextLevelGemCost() const { return At(GemCosts, state_.currentLevel + 1); }
    std::string lvltext() const;
    bool CanBuyWithCash() const;
    bool CanBuyWithGems() const;
    // Entry 1 of Costs decides whether cash buys this upgrade at all.
    bool SoldForCash() const { return Costs.size() >= 2 && Costs[1] != 0; }

    // Reads the saved level and applies it; the shop panel calls it at creation.
    virtual void Init();
    virtual void Buy();
    // Applies the current level's value to the game.
    virtual void Action() = 0;
    virtual void SetAsBought(bool IsBought);

    void Buybtn_Click();
    void GemBtn_Click();
    void AddLevel(int LevelCount);
    void UpdateUI();
    void CheckActive();

    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

protected:
    // The entry of `list` for the current level; an error line (once) when
    // the list is too short.
    template <class T>
    const T* LevelValue(const std::vector<T>& list, const char* field) const;
    bool Initialised() const { return state_.initialised; }

private:
    static int At(const std::vector<int>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : 0;
    }
    bool BuyWith(ItemType* type, int cost);
    void CurrencyChanged(ItemType*, int) { UpdateUI(); }
    void ReportOnce(const std::string& what) const;

    struct State {
        int currentLevel = 0;
        int maxLevel = 0;
        bool isMaxed = false;
        bool initialised = false;
        bool buyConnected = false;
        bool reported = false;
    };
    mutable engine::RuntimeOnly<State> state_;
    engine::RuntimeOnly<engine::Ref<engine::ClipPlayer>> anim;
};

template <class T>
const T* ShopButton::LevelValue(const std::vector<T>& list, const char* field) const {
    int level = state_.currentLevel;
    if (level >= 0 && level < static_cast<int>(list.size())) return &list[static_cast<size_t>(level)];
    ReportOnce(std::string(field) + " has no entry for level " + std::to_string(level) + " (it has " +
               std::to_string(list.size()) + ")");
    return nullptr;
}

}  // namespace game
