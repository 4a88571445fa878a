// World_1's shop on its real content: the Staff tab sells the workers' load
// and pace once a waiter is hired, and what it sells reaches the staff.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/scriptable_values.h"
#include "game/customers/navigation_movement.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/progression/shop_open_button.h"
#include "game/progression/shopping_panel.h"
#include "game/workers/ai_task_manager.h"
#include "tests/support/child_path.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1StaffShop : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        if (waiterHired) store.SetInt("World_1A07Money", 0);
    }
    static engine::GameObject* Child(engine::GameObject* root, const std::string& path) {
        engine::GameObject* at = engine::test::ChildAt(root, path);
        EXPECT_NE(at, nullptr) << path;
        return at;
    }
    void TapOn(engine::GameObject* g) {
        ASSERT_NE(g, nullptr);
        const auto c = g->GetComponent<engine::RectTransform>()->WorldCorners();
        const float x = (c[0].x + c[2].x) / 2, y = (c[0].y + c[2].y) / 2;
        auto& in = engine::Input::Current();
        in.InjectPointer(engine::PointerAction::Down, x, y);
        Frames(1);
        in.InjectPointer(engine::PointerAction::Up, x, y);
        Frames(1);
    }
    // Opens the shop on its Staff tab; the shop's card.
    engine::GameObject* OpenStaffTab() {
        auto* opener = runtime->FindObjectOfType<ShopOpenButton>();
        EXPECT_NE(opener, nullptr);
        if (!opener) return nullptr;
        TapOn(opener->gameObject());
        Frames(30);
        ShoppingPanel* shop = ShoppingPanel::Instance;
        EXPECT_TRUE(shop && shop->IsActive());
        if (!shop) return nullptr;
        engine::GameObject* card = Child(shop->gameObject(), "Content/Card");
        TapOn(Child(card, "Staff Tab"));
        return card;
    }
    static const std::string& TextOf(engine::GameObject* g) { return g->GetComponent<engine::Text>()->text; }
    AITaskManager* Waiter() {
        for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
            if (w->gameObject()->Name() == "Waiter") return w;
        return nullptr;
    }

    bool waiterHired = false;
};

TEST_F(World1StaffShop, BeforeTheWaiterTheStaffTabOnlySaysWhoToHire) {
    StartPlay(30);
    engine::GameObject* card = OpenStaffTab();
    ASSERT_NE(card, nullptr);
    engine::GameObject* upgrades = Child(card, "Staff Page/Upgrades");
    EXPECT_FALSE(Child(upgrades, "Staff Load")->ActiveSelf());
    EXPECT_FALSE(Child(upgrades, "Staff Speed")->ActiveSelf());
    engine::GameObject* note = Child(upgrades, "Note");
    EXPECT_TRUE(note->ActiveInHierarchy());
    EXPECT_EQ(TextOf(note), "Hire a waiter to unlock staff upgrades.");
}

class World1StaffShopHired : public World1StaffShop {
protected:
    World1StaffShopHired() { waiterHired = true; }
};

TEST_F(World1StaffShopHired, LoadAndPaceBoughtForCashReachTheHiredWaiter) {
    StartPlay(30);
    AITaskManager* waiter = Waiter();
    ASSERT_NE(waiter, nullptr);
    Inventory* carried = waiter->GetComponent<Container>()->Inventory;
    ASSERT_NE(carried, nullptr);
    auto* pace = waiter->GetComponent<NavigationMovement>();
    ASSERT_NE(pace, nullptr);
    EXPECT_EQ(carried->Maxcapacity(), 4);
    EXPECT_FLOAT_EQ(pace->Speed(), 3.f);

    engine::GameObject* card = OpenStaffTab();
    ASSERT_NE(card, nullptr);
    engine::GameObject* upgrades = Child(card, "Staff Page/Upgrades");
    EXPECT_FALSE(Child(upgrades, "Note")->ActiveSelf());
    auto* currency = engine::Resources::Load<Inventory>("inventories/Currency");
    auto* money = engine::Resources::Load<ItemType>("items/Money");
    currency->TryAdd(money, 120 + 100 - currency->GetAmount(money));
    Frames(2);

    struct Row {
        const char* name;
        const char* price;
        int cost;
        const char* key;
    };
    for (const Row& r : {Row{"Staff Load", "120", 120, "WorkerCapacity"}, Row{"Staff Speed", "100", 100, "WorkerSpeed"}}) {
        engine::GameObject* row = Child(upgrades, r.name);
        ASSERT_TRUE(row->ActiveInHierarchy()) << r.name;
        EXPECT_EQ(TextOf(Child(row, "Buttons/Buy/Price")), r.price) << r.name;
        const int before = currency->GetAmount(money);
        TapOn(Child(row, "Buttons/Buy"));
        EXPECT_EQ(before - currency->GetAmount(money), r.cost) << r.name;
        EXPECT_EQ(engine::Prefs::GetInt(r.key, -1), 1) << r.name;
    }
    EXPECT_EQ(engine::Resources::Load<ScriptableInt>("workers/WorkerCapacity")->Value(), 6);
    EXPECT_EQ(carried->Maxcapacity(), 6);
    EXPECT_FLOAT_EQ(pace->Speed(), 3.6f);
}

}  // namespace
}  // namespace game::test
