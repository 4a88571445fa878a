// The HUD and shop as authored in content/templates/ui, played through with taps.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/core/scriptable_values.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/progression/level_progress_circle.h"
#include "game/progression/shop_button.h"
#include "game/progression/shopping_panel.h"
#include "game/register.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

class ShopContent : public UiTest {
protected:
    ShopContent() {
        RegisterGameTypes();
        engine::Resources::Store().SetRoot(CARRYALL_CONTENT_DIR);
        MakeStartEvent();
        hud = h.Rt().Instantiate(*engine::Resources::Template("templates/ui/GamePlayPanel"),
                                 &canvasObject->transform());
        currency = engine::Resources::Load<Inventory>("inventories/Currency");
        money = engine::Resources::Load<ItemType>("items/Money");
        speed = engine::Resources::Load<ScriptableFloat>("player/SpeedMultiplier");
        h.Step();
        GameStartEvent::Invoke();
        h.StepSeconds(0.5f);
    }
    // The object at a path of names below `root` ("Card/Close").
    static engine::GameObject* Find(engine::GameObject* root, const std::string& path) {
        engine::GameObject* at = root;
        size_t start = 0;
        while (at && start <= path.size()) {
            size_t end = path.find('/', start);
            std::string name = path.substr(start, end - start);
            engine::GameObject* next = nullptr;
            for (engine::Transform* c : at->transform().Children())
                if (!next && c->gameObject()->Name() == name) next = c->gameObject();
            at = next;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        EXPECT_NE(at, nullptr) << path;
        return at;
    }
    void TapOn(engine::GameObject* g) {
        auto c = g->GetComponent<engine::RectTransform>()->WorldCorners();
        Tap({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    }
    const std::string& TextOf(engine::GameObject* g) { return g->GetComponent<engine::Text>()->text; }

    engine::GameObject* hud = nullptr;
    Inventory* currency = nullptr;
    ItemType* money = nullptr;
    ScriptableFloat* speed = nullptr;
};

TEST_F(ShopContent, TheHudButtonOpensTheShopWhereTapsBuyAndTheCrossCloses) {
    ShoppingPanel* shop = ShoppingPanel::Instance;
    ASSERT_NE(shop, nullptr);
    engine::GameObject* panel = shop->gameObject();
    engine::GameObject* badge = Find(hud, "Content/Shop Button/Badge");
    EXPECT_FALSE(badge->ActiveSelf());
    Inventory* carried = engine::Resources::Load<Inventory>("inventories/PlayerInventory");
    EXPECT_EQ(carried->Maxcapacity(), 5) << "capacity level 0 applied at start";

    currency->TryAdd(money, 100);
    h.StepSeconds(1.f);
    EXPECT_TRUE(badge->ActiveSelf()) << "100 buys either upgrade";

    TapOn(Find(hud, "Content/Shop Button"));
    EXPECT_TRUE(shop->IsActive());
    h.StepSeconds(0.3f);  // the opening clip
    engine::GameObject* row = Find(panel, "Content/Card/Player Page/Upgrades/Speed");
    EXPECT_EQ(TextOf(Find(row, "Level")), "Speed Lvl. 1");
    EXPECT_EQ(TextOf(Find(row, "Buttons/Buy/Price")), "60");
    TapOn(Find(row, "Buttons/Buy"));
    EXPECT_EQ(currency->GetAmount(money), 40);
    EXPECT_FLOAT_EQ(speed->Value(), 1.15f);
    EXPECT_EQ(engine::Prefs::GetInt("PlayerSpeed", -1), 1);
    EXPECT_EQ(TextOf(Find(row, "Level")), "Speed Lvl. 2");
    EXPECT_EQ(TextOf(Find(row, "Buttons/Buy/Price")), "150");

    engine::GameObject* capacityRow = Find(panel, "Content/Card/Player Page/Upgrades/Capacity");
    TapOn(Find(capacityRow, "Buttons/Buy"));
    EXPECT_EQ(currency->GetAmount(money), 10);
    EXPECT_EQ(carried->Maxcapacity(), 8);

    TapOn(Find(panel, "Content/Card/Kitchen Tab"));
    EXPECT_TRUE(Find(panel, "Content/Card/Kitchen Page")->ActiveSelf());
    EXPECT_FALSE(Find(panel, "Content/Card/Player Page")->ActiveSelf());

    TapOn(Find(panel, "Content/Card/Close"));
    h.StepSeconds(0.3f);
    EXPECT_FALSE(shop->IsActive());
    EXPECT_FALSE(GameUIPanelsManager::IsAnyPanelActive());
}

TEST_F(ShopContent, TheLevelRingStartsOnLevelOneWhenTheHudOpens) {
    LevelProgress_Circle* ring = LevelProgress_Circle::instance;
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->num1_text->text, "1");
    EXPECT_EQ(ring->num2_text->text, "2");
    EXPECT_FLOAT_EQ(ring->Fill(), 0.f);
}

}  // namespace
}  // namespace game::test
