#pragma once
// A strip of counter slots, one per item type, mirroring an item container:
// an inventory (the player's money) or a pay zone's outstanding price. Slots
// come and go with the counts; money-like types and fixed types stay.
#include <utility>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "game/core/scriptable_values.h"
#include "game/items/item_container.h"
#include "game/items/item_type.h"
#include "game/ui/inventory_slot.h"

namespace game {

class Inventory_UI : public engine::Component {
public:
    using SlotList = std::vector<std::pair<ItemType*, engine::Ref<InventorySlot>>>;

    // An inventory, or an object or component that is an item container.
    engine::Ref<engine::Object> targetObject;
    engine::Ref<InventorySlot> slotTemplate;
    bool spawnUICollectible = false;
    // Told of each new slot: flying money aims at it.
    ScriptableTransform* cashCollectPoint = nullptr;
    // When set, only this type's slot is told to cashCollectPoint, so money
    // does not fly to a gem slot made after it.
    ItemType* collectPointType = nullptr;
    float updateDelay = 0.f;
    // Shown even at 0.
    std::vector<ItemType*> fixedSlots;

    const SlotList& Slots() const { return slots; }
    InventorySlot* SlotOf(const ItemType* type) const;
    IItemContainer* Target() const { return target.get(); }
    bool IsWatching() const { return watching; }

    void Started() override;
    void Fields(engine::FieldVisitor& v) override;

protected:
    // Begins the start-up: a frame later the strip fills and listens.
    void StartWatching();

private:
    engine::Routine StartUp();
    IItemContainer* Resolve() const;
    void Populate();
    void UpdateSlot(ItemType* type, int count);
    void Collapse();
    void CreateSlot(ItemType* type, int count);
    void EmptySlot(ItemType* type);
    void Relayout();

    engine::RuntimeOnly<SlotList> slots;
    engine::RuntimeOnly<engine::Ref<IItemContainer>> target;
    engine::RuntimeOnly<bool> watching;
};

}  // namespace game
