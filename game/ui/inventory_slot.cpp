#include "game/ui/inventory_slot.h"

#include "engine/core/object.h"

namespace game {

InventorySlot* InventorySlot::Create(engine::Transform* parent, ItemType* type, int Count) {
    auto* slot = Get<InventorySlot>(parent, false);
    if (!slot) return nullptr;
    slot->SetType(type);
    slot->SetNum(Count);
    slot->isSpawned = true;
    return slot;
}

void InventorySlot::Recycle() {
    isSpawned = false;
    gameObject()->SetActive(false);
}

void InventorySlot::Disabled() {
    // Hidden with its strip: still the strip's.
    if (isSpawned) return;
    PooledComponent::Disabled();
}

void InventorySlot::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("IsCheckable", IsCheckable);
}

}  // namespace game
