#include <gtest/gtest.h>

#include <vector>

#include "game/items/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

class Inventories : public test::GameTest {
protected:
    Inventories() {
        burger.Name = "Burger";
        money.Name = "Money";
        money.TakeSpace = false;
        ItemType::SetCatalogueSource([this] { return std::vector<ItemType*>{&burger, &money}; });
        inv.save_prefix = "Player_";
        inv.InventoryUpdateEvent().Subscribe([this](ItemType* t, int n) { updates.emplace_back(t, n); });
        inv.MaxCapacityEvent.Subscribe([this] { ++full; });
    }
    ItemType burger, money;
    Inventory inv;
    std::vector<std::pair<ItemType*, int>> updates;
    int full = 0;
};

TEST_F(Inventories, CapacityRefusesAndPartialAddsReportTheNewTotal) {
    inv.SetCapacity(5);
    // Cleared after the capacity is set, so that only the refusals below are counted.
    full = 0;
    EXPECT_TRUE(inv.TryAdd(&burger, 4));
    EXPECT_TRUE(inv.TryAdd(&burger, 3));  // only one fits
    EXPECT_EQ(inv.GetAmount(&burger), 5);
    // The event carries the total of 5, not the single item that was added.
    EXPECT_EQ(updates.back(), std::make_pair(&burger, 5));
    EXPECT_FALSE(inv.TryAdd(&burger, 1));
    EXPECT_FALSE(inv.TryAdd(&money, 1));  // the check looks only at free space
    // Only the two full refusals count; the add that was cut from 3 to 1 raised no event.
    EXPECT_EQ(full, 2);
    inv.SetCapacity(3);  // keeps the items
    EXPECT_EQ(inv.currentCount(), 5);
    // Five items in a capacity of 3 count as full, not as negative space that lets more in.
    EXPECT_FALSE(inv.HasSpace());
    inv.hasCapacity = false;
    EXPECT_TRUE(inv.HasSpace());
}

TEST_F(Inventories, UseAndHas) {
    inv.TryAdd(&burger, 2);
    EXPECT_FALSE(inv.Use(&burger, 3));
    // Use takes the whole amount or nothing, so a failed call leaves both items.
    EXPECT_EQ(inv.GetAmount(&burger), 2);
    EXPECT_TRUE(inv.Use(&burger, 2));
    EXPECT_EQ(inv.ContainerItems().size(), 1u);  // the entry stays at 0
    EXPECT_FALSE(inv.Has(&burger, 1));
    EXPECT_EQ(inv.GetAmount(&money), 0);
}

TEST_F(Inventories, NegativeCountsAreRefusedAndChangeNothing) {
    inv.SetCapacity(3);
    inv.TryAdd(&burger, 2);
    updates.clear();
    EXPECT_FALSE(inv.Use(&burger, -5)) << "would add past the capacity";
    EXPECT_FALSE(inv.TryAdd(&burger, -5)) << "would drive the count below zero";
    EXPECT_EQ(inv.GetAmount(&burger), 2);
    EXPECT_EQ(inv.currentCount(), 2);
    EXPECT_TRUE(updates.empty());
}

TEST_F(Inventories, SavedCountsComeBackAfterARestartAndALoadStartsClean) {
    inv.TryAdd(&burger, 2);
    inv.Use(&burger, 2);
    inv.TryAdd(&money, 0);
    inv.Save();
    Reopen();
    Inventory again;
    // The same prefix is what lets a new inventory find the counts saved by the first.
    again.save_prefix = "Player_";
    again.Load();
    EXPECT_FALSE(again.Has(&burger, 0));  // a space-taking type saved at 0 has no entry
    ASSERT_EQ(again.ContainerItems().size(), 1u);
    EXPECT_EQ(again.ContainerItems()[0].first, &money);  // money comes back even at 0

    inv.TryAdd(&burger, 3);
    inv.Save();
    inv.Load();  // the same world loaded again
    inv.Load();
    // Loading replaces the counts. If it added to them, the two loads would have brought 3 up to
    // 9.
    EXPECT_EQ(inv.GetAmount(&burger), 3);
    EXPECT_EQ(inv.currentCount(), 3);
}

}  // namespace
}  // namespace game
