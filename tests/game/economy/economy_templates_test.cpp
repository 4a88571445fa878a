// The money templates of the built-in content: the pay zone with its sign,
// the floating amount, and the HUD's currency strip.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/world_label.h"
#include "game/economy/money_pop_up.h"
#include "game/economy/resource_collector.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/register.h"
#include "game/ui/inventory_slot_ui.h"
#include "game/ui/inventory_slot_world.h"
#include "game/ui/inventory_ui_canvas.h"
#include "game/ui/panels.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

class MoneyTemplates : public UiTest {
protected:
    MoneyTemplates() {
        RegisterGameTypes();
        engine::Resources::Store().SetRoot(CARRYALL_CONTENT_DIR);
        h.Rt().Module<engine::PhysicsWorld>();
        money = engine::Resources::Load<ItemType>("items/Money");
        currency = engine::Resources::Load<Inventory>("inventories/Currency");
    }
    engine::GameObject* Place(const char* path, engine::Transform* parent = nullptr) {
        engine::GameObject* t = engine::Resources::Template(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? h.Rt().Instantiate(*t, parent) : nullptr;
    }
    ItemType* money = nullptr;
    Inventory* currency = nullptr;
};

TEST_F(MoneyTemplates, ThePayZoneSignCountsDownWhatIsOwedAndFoldsWhenPaid) {
    ASSERT_TRUE(money && currency);
    engine::GameObject* zoneObject = Place("templates/economy/PayZone");
    ASSERT_NE(zoneObject, nullptr);
    auto* zone = zoneObject->GetComponent<ResourceCollector>();
    ASSERT_NE(zone, nullptr);
    zone->Initiate(money, 5, [] {});
    h.Step(2);
    auto* sign = zoneObject->GetComponentInChildren<Inventory_UI>();
    ASSERT_NE(sign, nullptr);
    auto* slot = dynamic_cast<InventorySlot_World*>(sign->SlotOf(money));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->num_txt->text, "5");

    // The player steps in with 3 and lifts the finger.
    engine::GameObject* p = h.Create("Player");
    p->SetActive(false);
    p->SetTag("Container");
    p->AddComponent<engine::SphereCollider>(0.4f);
    p->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* c = p->AddComponent<Container>();
    c->capacity = engine::Resources::Load<ScriptableInt>("player/Capacity");
    c->IsPickupAllowed = true;
    p->SetActive(true);
    currency->TryAdd(money, 3);
    h.Step(2);
    ASSERT_EQ(zone->CurrentContainer(), c);
    c->DepleteEvent.Invoke(true);
    h.StepSeconds(0.5f);
    EXPECT_EQ(slot->num_txt->text, "2");
    currency->TryAdd(money, 4);
    h.StepSeconds(1.f);
    EXPECT_TRUE(zone->IsFinished());
    EXPECT_EQ(currency->GetAmount(money), 2);
    EXPECT_TRUE(sign->Slots().empty()) << "folded up when the zone closed";
    EXPECT_FALSE(zone->graphic->ActiveSelf());
}

TEST_F(MoneyTemplates, TheFloatingAmountPopsBouncesAndLeaves) {
    engine::GameObject* t = engine::Resources::Template("templates/economy/MoneyPopUp");
    ASSERT_NE(t, nullptr);
    auto* templ = t->GetComponent<MoneyPopUp>();
    int faded = 0;
    MoneyPopUp* p = templ->Create(
        {1, 2, 3}, 5, [&] { ++faded; }, 0.5f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Amount_txt->text, "+5");
    h.StepSeconds(0.3f);
    p->AddMoney(2);
    EXPECT_EQ(p->Amount_txt->text, "+7");
    h.StepSeconds(0.7f);
    EXPECT_EQ(faded, 1);
    EXPECT_TRUE(p->gameObject()->ActiveSelf()) << "the closing clip runs";
    h.StepSeconds(0.6f);
    EXPECT_FALSE(p->gameObject()->ActiveSelf()) << "and hands it back";
}

TEST_F(MoneyTemplates, TheHudShowsMoneyAndGemFromTheFirstTapAndMoneyIsWhereIconsAim) {
    MakeStartEvent();
    engine::GameObject* hud = Place("templates/ui/GamePlayPanel", &canvasObject->transform());
    ASSERT_NE(hud, nullptr);
    h.Step(2);
    auto* strip = hud->GetComponentInChildren<Inventory_UI_Canvas>(true);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->Slots().empty()) << "nothing before play starts";
    GameStartEvent::Invoke();
    h.Step(2);
    ItemType* gem = engine::Resources::Load<ItemType>("items/Gem");
    auto shown = [&](ItemType* t) {
        auto* s = dynamic_cast<InventorySlot_UI*>(strip->SlotOf(t));
        return s ? s->num_txt->text : std::string("(none)");
    };
    EXPECT_EQ(shown(money), "0");
    EXPECT_EQ(shown(gem), "0");
    auto* point = engine::Resources::Load<ScriptableTransform>("ui/CashCollectPoint");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->transform(), &strip->SlotOf(money)->transform());
    currency->TryAdd(money, 25);
    EXPECT_EQ(shown(money), "25");
    // Near the top of the 540 x 960 screen.
    EXPECT_GT(strip->SlotOf(money)->transform().Position().y, 960 - 200);
}

}  // namespace
}  // namespace game::test
