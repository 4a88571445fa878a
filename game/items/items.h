#pragma once
// Item types, and inventories that count items per type under a capacity.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/core/loadable.h"
#include "game/core/scriptable_values.h"

namespace game {

class ItemType : public engine::Asset {
public:
    // Display name and the suffix of every save key of this type.
    std::string Name;
    // A sprite; when none is authored, one is rendered from the Drop model.
    engine::Asset* Icon = nullptr;
    // The template of one visible item of this type.
    engine::Ref<engine::GameObject> Drop;
    int Price = 0;
    bool TakeSpace = true;

    // The count stored under prefix + Name; true when it is worth restoring.
    bool Load(const std::string& prefix, int& count) const;
    void Save(const std::string& prefix, int count) const;
    void Fields(engine::FieldVisitor& v) override;
    void Loaded() override;

    // Renders the missing icons from each type's Drop model (needs a window).
    static void BakeIcons();
    // Every item type of the game, in the resource store's stable order.
    static std::vector<ItemType*> Catalogue();
    // Where the catalogue comes from (the resource store, or a test's list).
    static void SetCatalogueSource(std::function<std::vector<ItemType*>()> source);
};

struct DefaultValue {
    ItemType* type = nullptr;
    int value = 0;
    void Fields(engine::FieldVisitor& v) {
        v.Field("type", type);
        v.Field("value", value);
    }
};

// Insertion-ordered: panels list items in the order they first arrived.
using ItemCounts = std::vector<std::pair<ItemType*, int>>;

class IItemContainer {
public:
    virtual ~IItemContainer() = default;
    virtual const ItemCounts& ContainerItems() const = 0;
    virtual engine::Event<ItemType*, int>& InventoryUpdateEvent() = 0;
    virtual engine::Event<>& ItemRefreshEvent() = 0;
    virtual engine::Event<>& ContainerCollapseEvent() = 0;
};

class Inventory : public AutoUnloadAsset, public IItemContainer, public ILoadable {
public:
    std::string save_prefix;
    bool hasCapacity = true;
    std::vector<DefaultValue> defaultValues;
    engine::Event<> MaxCapacityEvent;

    int Maxcapacity() const { return maxCapacity; }
    int currentCount() const { return currentCount_; }
    int FreeSpace() const { return maxCapacity - currentCount_; }
    bool HasSpace() const { return FreeSpace() > 0 || !hasCapacity; }
    const ItemCounts& ContainerItems() const override { return Items; }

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
    int* Entry(ItemType* type);
    const int* Entry(ItemType* type) const;

    ItemCounts Items;
    int maxCapacity = INT_MAX;
    int currentCount_ = 0;
    engine::Event<ItemType*, int> inventoryUpdate_;
    engine::Event<> itemRefresh_;
    engine::Event<> containerCollapse_;
};

}  // namespace game
