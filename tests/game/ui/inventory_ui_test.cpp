// Counter strips: slots that mirror an item container's counts.
#include <gtest/gtest.h>

#include "game/items/inventory.h"
#include "game/ui/inventory_slot_ui.h"
#include "game/ui/inventory_ui_canvas.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

class Strips : public UiTest {
protected:
    Strips() {
        burger = Type("Burger", true);
        money = Type("Money", false);
        gem = Type("Gem", false);
        ItemType::SetCatalogueSource([this] { return std::vector<ItemType*>{burger, money, gem}; });
        carried = MakeAsset<Inventory>("inventories/Carried");
        currency = MakeAsset<Inventory>("inventories/Currency");
        currency->hasCapacity = false;
        point = MakeAsset<ScriptableTransform>("ui/CollectPoint");
    }
    ItemType* Type(const std::string& name, bool takesSpace) {
        auto* t = MakeAsset<ItemType>("items/" + name);
        t->Name = name;
        t->TakeSpace = takesSpace;
        return t;
    }

    // The slot template: icon, count and check mark, 200 x 100.
    InventorySlot_UI* SlotTemplate(bool checkable) {
        engine::GameObject* g =
            h.Rt().CreateObjectIn(h.Rt().TemplateScene(), checkable ? "CheckSlot" : "Slot");
        g->AddComponent<engine::RectTransform>()->sizeDelta = {200, 100};
        auto* slot = g->AddComponent<InventorySlot_UI>();
        slot->IsCheckable = checkable;
        engine::GameObject* icon = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Icon");
        icon->transform().SetParent(&g->transform(), false);
        icon->AddComponent<engine::RectTransform>()->anchoredPosition = {-50, 0};
        slot->icon_img = engine::Ref<engine::Image>(icon->AddComponent<engine::Image>());
        engine::GameObject* num = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Num");
        num->transform().SetParent(&g->transform(), false);
        num->AddComponent<engine::RectTransform>();
        slot->num_txt = engine::Ref<engine::Text>(num->AddComponent<engine::Text>());
        engine::GameObject* check = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Check");
        check->transform().SetParent(&g->transform(), false);
        slot->check_go = engine::Ref<engine::GameObject>(check);
        return slot;
    }

    template <class S = Inventory_UI>
    S* Strip(engine::Object* target, std::vector<ItemType*> fixed = {}, bool checkable = false) {
        engine::GameObject* g = h.Create("Strip", &canvasObject->transform());
        g->SetActive(false);
        g->AddComponent<engine::RectTransform>()->sizeDelta = {1000, 100};
        g->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 10;
        auto* s = g->AddComponent<S>();
        s->targetObject = engine::Ref<engine::Object>(target);
        s->slotTemplate = engine::Ref<InventorySlot>(SlotTemplate(checkable));
        s->fixedSlots = std::move(fixed);
        s->cashCollectPoint = point;
        g->SetActive(true);
        return s;
    }
    static std::string Shown(const Inventory_UI& s, const ItemType* t) {
        auto* slot = dynamic_cast<InventorySlot_UI*>(s.SlotOf(t));
        return slot ? slot->num_txt->text : "(none)";
    }
    static bool Checked(const Inventory_UI& s, const ItemType* t) {
        auto* slot = dynamic_cast<InventorySlot_UI*>(s.SlotOf(t));
        return slot && slot->check_go->ActiveSelf();
    }

    ItemType *burger, *money, *gem;
    Inventory *carried, *currency;
    ScriptableTransform* point;
};

TEST_F(Strips, ASpaceTakingTypeGetsASlotWithItsFirstItemAndLosesItWithTheLast) {
    for (bool checkable : {false, true}) {
        Inventory* inv = MakeAsset<Inventory>(checkable ? "inventories/A" : "inventories/B");
        Inventory_UI* s = Strip(inv, {}, checkable);
        h.Step(2);
        EXPECT_TRUE(s->Slots().empty());
        inv->TryAdd(burger, 1);
        EXPECT_EQ(Shown(*s, burger), "1");
        inv->TryAdd(burger, 2);
        EXPECT_EQ(Shown(*s, burger), "3");
        inv->Use(burger, 3);
        if (checkable) {
            EXPECT_EQ(Shown(*s, burger), "");
            EXPECT_TRUE(Checked(*s, burger));
            inv->TryAdd(burger, 1);
            EXPECT_EQ(Shown(*s, burger), "1");
            EXPECT_FALSE(Checked(*s, burger));
        } else {
            EXPECT_EQ(s->SlotOf(burger), nullptr);
            EXPECT_TRUE(s->Slots().empty());
        }
    }
}

TEST_F(Strips, FixedSlotsStartAtZeroAndAMoneySlotAtZeroStays) {
    currency->TryAdd(money, 12);
    Inventory_UI* s = Strip(currency, {money, gem, burger});
    h.Step(2);
    ASSERT_EQ(s->Slots().size(), 2u) << "the fixed burger slot at 0 goes at once";
    EXPECT_EQ(s->Slots()[0].first, money);
    EXPECT_EQ(Shown(*s, money), "12");
    EXPECT_EQ(Shown(*s, gem), "0");
    currency->Use(money, 12);
    EXPECT_EQ(Shown(*s, money), "0");
    EXPECT_FALSE(Checked(*s, money));
    // Laid out in a row, left to right.
    EXPECT_LT(s->SlotOf(money)->transform().LocalPosition().x, s->SlotOf(gem)->transform().LocalPosition().x);
}

TEST_F(Strips, FixedSlotsLeadInTheirOwnOrderHoweverTheContainerWasFilled) {
    // A resumed game loads gems before money; a fresh one earns money first.
    currency->TryAdd(burger, 2);
    currency->TryAdd(gem, 3);
    currency->TryAdd(money, 40);
    Inventory_UI* s = Strip(currency, {money, gem});
    h.Step(2);
    ASSERT_EQ(s->Slots().size(), 3u);
    EXPECT_EQ(s->Slots()[0].first, money);
    EXPECT_EQ(s->Slots()[1].first, gem);
    EXPECT_EQ(s->Slots()[2].first, burger);
    EXPECT_EQ(Shown(*s, money), "40");
    EXPECT_EQ(Shown(*s, gem), "3");
}

TEST_F(Strips, TheCollectPointFollowsTheNewestSlotOrTheChosenType) {
    Inventory_UI* all = Strip(currency, {money, gem});
    h.Step(2);
    EXPECT_EQ(point->transform(), &all->SlotOf(gem)->transform());

    Inventory* other = MakeAsset<Inventory>("inventories/Other");
    engine::GameObject* g = h.Create("Strip2", &canvasObject->transform());
    g->SetActive(false);
    g->AddComponent<engine::RectTransform>();
    auto* s = g->AddComponent<Inventory_UI>();
    s->targetObject = engine::Ref<engine::Object>(other);
    s->slotTemplate = all->slotTemplate;
    s->fixedSlots = {money, gem};
    s->cashCollectPoint = point;
    s->collectPointType = money;
    g->SetActive(true);
    h.Step(2);
    EXPECT_EQ(point->transform(), &s->SlotOf(money)->transform());
    other->TryAdd(burger, 1);
    EXPECT_EQ(point->transform(), &s->SlotOf(money)->transform());
}

TEST_F(Strips, AStripWithoutAContainerHidesItself) {
    engine::GameObject* notAContainer = h.Create("Plain");
    for (engine::Object* target :
         {static_cast<engine::Object*>(notAContainer), static_cast<engine::Object*>(nullptr)}) {
        Inventory_UI* s = Strip(target);
        h.Step(2);
        EXPECT_FALSE(s->gameObject()->ActiveSelf());
    }
}

TEST_F(Strips, TheHudStripWaitsForPlayAndListensOnce) {
    currency->TryAdd(money, 3);
    auto* s = Strip<Inventory_UI_Canvas>(currency, {money});
    h.Step(3);
    EXPECT_TRUE(s->Slots().empty());
    size_t listeners = currency->InventoryUpdateEvent().Count();
    s->GameStart();
    s->GameStart();
    h.Step();
    s->GameStart();
    h.Step();
    ASSERT_EQ(s->Slots().size(), 1u);
    EXPECT_EQ(currency->InventoryUpdateEvent().Count(), listeners + 1);
    currency->TryAdd(money, 2);
    EXPECT_EQ(Shown(*s, money), "5");
}

TEST_F(Strips, HidingTheStripKeepsItsSlots) {
    currency->TryAdd(money, 3);
    Inventory_UI* s = Strip(currency, {money});
    h.Step(2);
    InventorySlot* slot = s->SlotOf(money);
    ASSERT_NE(slot, nullptr);
    s->gameObject()->SetActive(false);
    h.Step(2);
    EXPECT_EQ(slot->transform().Parent(), &s->transform()) << "not given back to the pool";
    EXPECT_TRUE(slot->IsSpawned());
    s->gameObject()->SetActive(true);
    currency->TryAdd(money, 1);
    EXPECT_EQ(s->SlotOf(money), slot);
    EXPECT_EQ(Shown(*s, money), "4");
}

}  // namespace
}  // namespace game::test
