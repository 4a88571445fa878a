#pragma once
// Anything that holds counted items and reports their changes: inventories,
// and later the carrying containers and stockpiles.
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace game {

class ItemType;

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

}  // namespace game
