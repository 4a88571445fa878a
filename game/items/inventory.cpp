#include "game/items/inventory.h"

#include <algorithm>

namespace game {

int* Inventory::Entry(ItemType* type) {
    for (auto& [t, n] : Items)
        if (t == type) return &n;
    return nullptr;
}

const int* Inventory::Entry(ItemType* type) const {
    for (auto& [t, n] : Items)
        if (t == type) return &n;
    return nullptr;
}

bool Inventory::TryAdd(ItemType* type, int count) {
    // A negative addition would take items away past every check of Use.
    if (!type || count < 0) return false;
    int free = maxCapacity - currentCount_;
    if (free <= 0 && hasCapacity) {
        MaxCapacityEvent.Invoke();
        return false;
    }
    int* entry = Entry(type);
    if (!entry) {
        Items.emplace_back(type, 0);
        entry = &Items.back().second;
    }
    count = std::min(count, free);
    *entry += count;
    if (type->TakeSpace) currentCount_ += count;
    inventoryUpdate_.Invoke(type, *entry);
    return true;
}

bool Inventory::Use(ItemType* type, int count) {
    int* entry = Entry(type);
    // A negative use would add items past the capacity.
    if (!entry || count < 0 || *entry < count) return false;
    *entry -= count;
    if (type->TakeSpace) currentCount_ -= count;
    inventoryUpdate_.Invoke(type, *entry);
    return true;
}

bool Inventory::Has(ItemType* type, int count) const {
    const int* entry = Entry(type);
    return entry && *entry >= count;
}

int Inventory::GetAmount(ItemType* type) const {
    const int* entry = Entry(type);
    return entry ? *entry : 0;
}

void Inventory::SetCapacity(int capacity) {
    maxCapacity = capacity;
    // Not MaxCapacityEvent: watchers read that one as a refusal and nudge the player.
    CapacityChangeEvent.Invoke();
}

void Inventory::Load() {
    // Inventories outlive scenes: a second load of a world must not add to
    // what the last one left.
    Items.clear();
    currentCount_ = 0;
    for (ItemType* type : ItemType::Catalogue()) {
        if (!type) continue;
        int count = 0;
        if (!type->Load(save_prefix, count)) continue;
        // The stored count is not checked against maxCapacity, so FreeSpace() can be negative
        // after a load.
        Items.emplace_back(type, count);
        if (type->TakeSpace) currentCount_ += count;
    }
}

void Inventory::Save() {
    for (auto& [type, count] : Items) type->Save(save_prefix, count);
}

void Inventory::Fields(engine::FieldVisitor& v) {
    v.Field("save_prefix", save_prefix);
    v.Field("hasCapacity", hasCapacity);
    v.Field("defaultValues", defaultValues);
    v.Field("maxCapacity", maxCapacity);
}

}  // namespace game
