// The carry-capacity upgrade against the player's real container: the bought
// level is the capacity whichever starts first, and buying more room is not
// mistaken for the stack being full.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/items/inventory_max_notif.h"
#include "game/presentation/components/animation_player.h"
#include "game/progression/shop_button_capacity.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

class CapacityUpgrade : public ItemsTest {
protected:
    CapacityUpgrade() {
        money = MakeAsset<ItemType>("items/Money");
        money->TakeSpace = false;
        currency = MakeAsset<Inventory>("inventories/Currency");
        currency->hasCapacity = false;
        carried = MakeAsset<Inventory>("inventories/PlayerInventory");
        mirrored = MakeAsset<ScriptableInt>("player/Capacity");
        mirrored->SetValue(5);
    }

    // The player: a container on the authored inventory with a stack and its
    // full sign; live after the next frame.
    void MakePlayer() {
        engine::GameObject* g = h.Create("Player");
        g->SetActive(false);
        engine::GameObject* back = h.Create("Stack", &g->transform());
        auto* c = g->AddComponent<Container>();
        c->Inventory = carried;
        c->capacity = mirrored;
        stack = back->AddComponent<CarrierPack_Stack>();
        c->defaultPack = engine::Ref<CarrierPack>(stack);
        engine::GameObject* signObject = h.Create("Max", &back->transform());
        signObject->SetActive(false);
        sign = signObject->AddComponent<AnimationPlayer>();
        stack->max_obj = engine::Ref<AnimationPlayer>(sign);
        g->SetActive(true);
        container = c;
    }
    void Carry(int n) {
        for (int i = 0; i < n; ++i) {
            carried->TryAdd(meat, 1);
            stack->PutItem(Model(meat), meat);
        }
    }
    // The capacity button as the shop starts it.
    void MakeButton() {
        engine::GameObject* g = h.Create("Capacity");
        button = g->AddComponent<ShopButton_Capacity>();
        button->currency = currency;
        button->cashType = money;
        button->targetInventory = carried;
        button->capacityLevels = {5, 8, 12};
        button->Costs = {0, 30, 90};
        button->Init();
    }

    ItemType* money = nullptr;
    Inventory* currency = nullptr;
    Inventory* carried = nullptr;
    ScriptableInt* mirrored = nullptr;
    Container* container = nullptr;
    CarrierPack_Stack* stack = nullptr;
    AnimationPlayer* sign = nullptr;
    ShopButton_Capacity* button = nullptr;
};

TEST_F(CapacityUpgrade, TheBoughtLevelWinsWhicheverStartsFirst) {
    for (bool shopFirst : {true, false}) {
        SCOPED_TRACE(shopFirst ? "shop first" : "player first");
        engine::Prefs::SetInt("PlayerCapacity", 1);
        if (shopFirst) {
            MakeButton();
            MakePlayer();
        } else {
            MakePlayer();
            h.Step();
            MakeButton();
        }
        h.Step();
        EXPECT_EQ(carried->Maxcapacity(), 8) << "the saved level, not the container's own 5";

        currency->TryAdd(money, 90);
        button->Buybtn_Click();
        EXPECT_EQ(carried->Maxcapacity(), 12);
        mirrored->SetValue(5);  // the container mirrors its value again
        EXPECT_EQ(carried->Maxcapacity(), 12);

        h.Rt().Destroy(container->gameObject());
        h.Rt().Destroy(button->gameObject());
        h.Step();
        currency->Use(money, currency->GetAmount(money));
    }
}

TEST_F(CapacityUpgrade, BuyingRoomIsNotARefusalAndClearsTheFullSigns) {
    MakePlayer();
    engine::GameObject* noticeIcon = h.Create("Notice");
    noticeIcon->SetActive(false);
    auto* noticeAnim = noticeIcon->AddComponent<AnimationPlayer>();
    engine::GameObject* g = h.Create("Full");
    g->SetActive(false);
    auto* notice = g->AddComponent<InventoryMaxNotif>();
    notice->target = carried;
    notice->anim = engine::Ref<AnimationPlayer>(noticeAnim);
    g->SetActive(true);
    int refusals = 0;
    carried->MaxCapacityEvent.Subscribe([&] { ++refusals; });
    MakeButton();
    h.Step();
    EXPECT_EQ(refusals, 0) << "starting the button is no refusal";

    Carry(5);
    EXPECT_TRUE(notice->IsMaxed());
    EXPECT_TRUE(sign->IsActive());
    currency->TryAdd(money, 30);
    button->Buybtn_Click();
    EXPECT_EQ(refusals, 0) << "a purchase is no refusal";
    EXPECT_FALSE(notice->IsMaxed());
    EXPECT_FALSE(noticeIcon->ActiveSelf()) << "no nudge, and the full notice is gone";
    EXPECT_FALSE(sign->IsActive()) << "the stack's full sign is gone";

    // A real refusal still nudges.
    Carry(3);
    EXPECT_FALSE(carried->TryAdd(meat, 1));
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(noticeIcon->ActiveSelf());
}

}  // namespace
}  // namespace game::test
