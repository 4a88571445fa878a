#pragma once
// Inventories: counts of items per type under a capacity, saved under a prefix.
#include <climits>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "game/core/loadable.h"
#include "game/core/scriptable_values.h"
#include "game/items/item_container.h"
#include "game/items/item_type.h"

namespace game {

struct DefaultValue {
    ItemType* type = nullptr;
    int value = 0;
    void Fields(engine::FieldVisitor& v) {
        v.Field("type", type);
        v.Field("value", value);
    }
};

class Inventory : public AutoUnloadAsset, public IItemContainer, public ILoadable {
public:
    std::string save_prefix;
    bool hasCapacity = true;
    std::vector<DefaultValue> defaultValues;
    // An addition was refused for lack of space.
    engine::Event<> MaxCapacityEvent;
    // The capacity was set (by its owner or a bought upgrade); says nothing about fullness.
    engine::Event<> CapacityChangeEvent;

    int Maxcapacity() const { return maxCapacity; }
    int currentCount() const { return currentCount_; }
    // Ignores hasCapacity, so it can be zero or less while HasSpace() is true.
    int FreeSpace() const { return maxCapacity - currentCount_; }
    bool HasSpace() const { return FreeSpace() > 0 || !hasCapacity; }
    const ItemCounts& ContainerItems() const override { return Items; }

    // True means the addition was not refused; it may have stored less than count.
    bool TryAdd(ItemType* type, int count);
    bool Use(ItemType* type, int count);
    bool Has(ItemType* type, int count) const;
    int GetAmount(ItemType* type) const;
    void SetCapacity(int capacity);

    // Restores the stored counts into a clean inventory.
    void Load() override;
    void Save() override;

    engine::Event<ItemType*, int>& InventoryUpdateEvent() override { return inventoryUpdate_; }
    engine::Event<>& ItemRefreshEvent() override { return itemRefresh_; }
    engine::Event<>& ContainerCollapseEvent() override { return containerCollapse_; }

    void Fields(engine::FieldVisitor& v) override;

private:
    // The pointer leads into Items, so it must not be kept across anything that adds entries or
    // clears them.
    int* Entry(ItemType* type);
    const int* Entry(ItemType* type) const;

    ItemCounts Items;
    // The default leaves the inventory practically unlimited until a capacity is authored or set.
    int maxCapacity = INT_MAX;
    // Sum of the counts whose type has TakeSpace; other types are held without adding to it.
    int currentCount_ = 0;
    engine::Event<ItemType*, int> inventoryUpdate_;
    engine::Event<> itemRefresh_;
    engine::Event<> containerCollapse_;
};

}  // namespace game
