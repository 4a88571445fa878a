// Customers sitting at an empty counter come before anything the bot would
// buy or gather: it carries their food first, while staff do not.
#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/carry_goal.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/behaviour_sit.h"
#include "game/customers/customer_spawner.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class AutoplayHungry : public World1Test {
protected:
    void SetUp() override {
        World1Test::SetUp();
        Frames(120);
        for (Table* t : runtime->FindObjectsOfType<Table>())
            if (t->gameObject()->Name() == "Counter S1 Table") s1 = t;
        for (ItemHoarder* h : runtime->FindObjectsOfType<ItemHoarder>())
            if (h->gameObject()->Name() == "Grill Output") grillOut = h;
        // The customers' template stands in for one who sat down.
        if (auto* spawner = runtime->FindObjectOfType<CustomerSpawner>())
            if (BehaviourManager* t = spawner->customerTemplate.get()) customer = t->Step<Behaviour_Sit>();
        burger = engine::Resources::Load<ItemType>("items/Burger");
        ASSERT_TRUE(s1); ASSERT_TRUE(grillOut); ASSERT_TRUE(customer); ASSERT_TRUE(burger);
        goal.onlyForSeatedHungry = true;
    }
    void Fill(ItemHoarder& h, int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(h.AddFixedItem(ItemTransfer::DropOf(burger)->Create(h.GetPos(), {0.f, 0.f, 1.f})));
    }
    void Empty(ItemHoarder& h) {
        while (h.ItemCount() > 0) h.UseItem();
    }
    bool Wants() {
        AutoplayView view(*runtime);
        return view.Refresh() && goal.Condition(view);
    }

    Table* s1 = nullptr;
    ItemHoarder* grillOut = nullptr;
    Behaviour_Sit* customer = nullptr;
    ItemType* burger = nullptr;
    CarryGoal goal{"carryProduct", HoarderType::Shelf};
};

TEST_F(AutoplayHungry, OnlyACustomerSittingAtAnEmptyCounterSendsTheBotForFood) {
    ItemHoarder& food = *s1->tableFood.get();
    SitPoint* seat = s1->defaultSits[0].get();
    Empty(food);
    Fill(*grillOut, 4);
    EXPECT_FALSE(Wants()) << "nobody sits: the counter can wait";
    seat->onCustomerEnter(customer);
    EXPECT_TRUE(Wants()) << "a customer sits at an empty counter and burgers are ready";
    Fill(food, 1);
    EXPECT_FALSE(Wants()) << "the counter still has food";
    Empty(food);
    Empty(*grillOut);
    EXPECT_FALSE(Wants()) << "nothing ready to bring";
}

}  // namespace
}  // namespace game::test
