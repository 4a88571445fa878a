#pragma once
// A shop built from code under a 540 x 960 canvas: a currency inventory with
// money and gems, upgrade rows with their buttons and labels, and the panel
// that starts them.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/content/resources.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/progression/shop_button_capacity.h"
#include "game/progression/shop_button_intsetter.h"
#include "game/progression/shopping_panel.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {

class ShopTest : public UiTest {
protected:
    ShopTest() {
        money = MakeAsset<ItemType>("items/Money");
        money->Name = "Money";
        money->TakeSpace = false;
        gem = MakeAsset<ItemType>("items/Gem");
        gem->Name = "Gem";
        gem->TakeSpace = false;
        currency = MakeAsset<Inventory>("inventories/Currency");
        currency->hasCapacity = false;
    }

    // What a row's test reads and taps.
    struct Row {
        ShopButton* button = nullptr;
        engine::Button* buy = nullptr;
        engine::Button* gemBuy = nullptr;
        engine::Text* level = nullptr;
        engine::Text* price = nullptr;
        engine::Text* gemPrice = nullptr;
        engine::GameObject* buttons = nullptr;
        engine::GameObject* tick = nullptr;
    };

    engine::Text* TextUnder(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* g = h.Create(name, &parent->transform());
        g->AddComponent<engine::RectTransform>();
        return g->AddComponent<engine::Text>();
    }

    // A row of kind T (fields set before it is created, as content does)
    // under `parent`; `extra` sets the kind's own fields.
    template <class T, class F>
    Row MakeRow(engine::GameObject* parent, const std::string& name, std::vector<int> costs,
                std::vector<int> gemCosts, F extra) {
        Row r;
        engine::GameObject* g = h.Create(name, &parent->transform());
        g->AddComponent<engine::RectTransform>();
        auto* b = g->AddComponent<T>();
        b->currency = currency;
        b->cashType = money;
        b->gemType = gem;
        b->level_prefix = name;
        b->Costs = std::move(costs);
        b->GemCosts = std::move(gemCosts);
        r.level = TextUnder(g, "Level");
        r.buttons = h.Create("Buttons", &g->transform());
        r.buttons->AddComponent<engine::RectTransform>();
        r.buy = ButtonAt("Buy", r.buttons, {200, 100});
        r.price = TextUnder(r.buy->gameObject(), "Price");
        r.gemBuy = ButtonAt("GemBuy", r.buttons, {200, 100}, {0, -120});
        r.gemBuy->clickBindings.push_back({engine::Ref<engine::Component>(b), "GemBtn_Click", {}});
        r.gemPrice = TextUnder(r.gemBuy->gameObject(), "GemPrice");
        r.tick = ImageAt("Tick", g, {100, 100})->gameObject();
        r.tick->SetActive(false);
        b->ButtonsObject = engine::Ref<engine::GameObject>(r.buttons);
        b->BuyBtn = engine::Ref<engine::Button>(r.buy);
        b->GemBtn = engine::Ref<engine::Button>(r.gemBuy);
        b->Level_txt = engine::Ref<engine::Text>(r.level);
        b->Cash_txt = engine::Ref<engine::Text>(r.price);
        b->Gem_txt = engine::Ref<engine::Text>(r.gemPrice);
        b->tickImage = engine::Ref<engine::Image>(r.tick->GetComponent<engine::Image>());
        extra(*b);
        r.button = b;
        return r;
    }
    Row SpeedRow(engine::GameObject* parent, std::vector<int> costs, std::vector<float> values,
                 std::vector<int> gemCosts = {}) {
        return MakeRow<ShopButton_Intsetter>(parent, "Speed", std::move(costs), std::move(gemCosts),
                                             [&](ShopButton_Intsetter& b) {
                                                 b.Name = "PlayerSpeed";
                                                 b.values = values;
                                                 b.target_float = speed;
                                             });
    }

    // The panel's object and its hidden content, not yet created: rows go
    // under `content`, then Open() makes it live.
    void Begin() {
        shopObject = h.Create("ShopPanel", &canvasObject->transform());
        shopObject->SetActive(false);
        shopObject->AddComponent<engine::RectTransform>();
        shop = shopObject->AddComponent<ShoppingPanel>();
        content = h.Create("Content", &shopObject->transform());
        content->AddComponent<engine::RectTransform>();
        content->SetActive(false);
        shop->content = engine::Ref<engine::GameObject>(content);
    }
    ShoppingPanel* Finish(const std::vector<Row>& rows) {
        for (const Row& r : rows) shop->AllButtons.emplace_back(r.button);
        shopObject->SetActive(true);
        h.Step();
        return shop;
    }

    // A clip player on the panel with closing and opening clips of `length` seconds.
    engine::ClipPlayer* GiveClips(float length) {
        auto* player = shopObject->AddComponent<engine::ClipPlayer>();
        player->playOnEnable = false;
        for (const char* name : {ShoppingPanel::kOpenClip, ShoppingPanel::kCloseClip}) {
            auto clip = std::make_unique<engine::AnimationClip>(name, length);
            player->clips.push_back(clip.get());
            engine::Resources::Add(std::string("anim/") + name, std::move(clip));
        }
        shop->Anim = engine::Ref<engine::ClipPlayer>(player);
        return player;
    }

    void Cash(int n) { currency->TryAdd(money, n); }
    int CashHeld() const { return currency->GetAmount(money); }

    ItemType* money = nullptr;
    ItemType* gem = nullptr;
    Inventory* currency = nullptr;
    ScriptableFloat* speed = MakeAsset<ScriptableFloat>("player/SpeedMultiplier");
    engine::GameObject* shopObject = nullptr;
    engine::GameObject* content = nullptr;
    ShoppingPanel* shop = nullptr;
};

}  // namespace game::test
