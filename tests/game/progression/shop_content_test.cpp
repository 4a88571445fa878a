// The HUD and shop as authored in content/templates/ui, played through with taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "tests/support/child_path.h"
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
    static engine::GameObject* Find(engine::GameObject* root, const std::string& path) {
        engine::GameObject* at = engine::test::ChildAt(root, path);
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

TEST_F(ShopContent, TheGrillRowWaitsForTheGrillAndEachRowSetsItsValue) {
    ShoppingPanel* shop = ShoppingPanel::Instance;
    ASSERT_NE(shop, nullptr);
    engine::GameObject* panel = shop->gameObject();
    auto* grillBuilt = engine::Resources::Load<ScriptableBool>("stations/GrillUnlocked");
    grillBuilt->SetValue(false);
    TapOn(Find(hud, "Content/Shop Button"));
    h.StepSeconds(0.3f);
    TapOn(Find(panel, "Content/Card/Kitchen Tab"));
    engine::GameObject* grillRow = Find(panel, "Content/Card/Kitchen Page/Upgrades/Grill");
    engine::GameObject* note = Find(panel, "Content/Card/Kitchen Page/Upgrades/Note");
    EXPECT_FALSE(grillRow->ActiveSelf()) << "no grill yet";
    EXPECT_TRUE(note->ActiveSelf());
    TapOn(Find(panel, "Content/Card/Close"));
    h.StepSeconds(0.5f);
    grillBuilt->SetValue(true);
    TapOn(Find(hud, "Content/Shop Button"));
    h.StepSeconds(0.3f);
    EXPECT_TRUE(grillRow->ActiveInHierarchy());
    EXPECT_FALSE(note->ActiveSelf());

    struct Row {
        const char *tab, *path, *price;
        int cost;
        std::string key;
        float value;
    };
    currency->TryAdd(money, 80 + 100 + 80);
    auto* toolDamage = engine::Resources::Load<ScriptableInt>("tools/ToolDamage");
    for (const Row& r : {Row{"Kitchen Tab", "Kitchen Page/Upgrades/Grill", "80", 80, "GrillSpeed", 1.5f},
                         Row{"Kitchen Tab", "Kitchen Page/Upgrades/Truck", "100", 100, "TruckSpeed", 12.f},
                         Row{"Player Tab", "Player Page/Upgrades/Tool Power", "80", 80, "ToolPower", 4.f}}) {
        TapOn(Find(panel, std::string("Content/Card/") + r.tab));
        engine::GameObject* row = Find(panel, std::string("Content/Card/") + r.path);
        EXPECT_EQ(TextOf(Find(row, "Buttons/Buy/Price")), r.price) << r.key;
        const int before = currency->GetAmount(money);
        TapOn(Find(row, "Buttons/Buy"));
        EXPECT_EQ(before - currency->GetAmount(money), r.cost) << r.key;
        EXPECT_EQ(engine::Prefs::GetInt(r.key, -1), 1) << r.key;
    }
    EXPECT_FLOAT_EQ(engine::Resources::Load<ScriptableFloat>("stations/GrillTime")->Value(), 1.5f);
    EXPECT_FLOAT_EQ(engine::Resources::Load<ScriptableFloat>("stations/TruckTime")->Value(), 12.f);
    EXPECT_EQ(toolDamage->Value(), 4);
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
