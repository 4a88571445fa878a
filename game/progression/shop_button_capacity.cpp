#include "game/progression/shop_button_capacity.h"

#include "game/items/inventory.h"

namespace game {

void ShopButton_Capacity::Init() {
    ShopButton::Init();
    if (targetInventory && !keep_.following) {
        targetInventory->CapacityChangeEvent.Add(this, &ShopButton_Capacity::KeepBoughtCapacity);
        keep_.following = true;
    }
}

void ShopButton_Capacity::Action() {
    if (!targetInventory) return;
    const int* capacity = LevelValue(capacityLevels, "capacityLevels");
    if (!capacity || keep_.applying) return;
    // Two buttons on one inventory would otherwise set it back and forth for ever.
    keep_.applying = true;
    targetInventory->SetCapacity(*capacity);
    keep_.applying = false;
}

void ShopButton_Capacity::KeepBoughtCapacity() {
    if (!Initialised() || !targetInventory) return;
    const int* capacity = LevelValue(capacityLevels, "capacityLevels");
    if (capacity && targetInventory->Maxcapacity() != *capacity) Action();
}

void ShopButton_Capacity::Fields(engine::FieldVisitor& v) {
    ShopButton::Fields(v);
    v.Field("targetInventory", targetInventory);
    v.Field("capacityLevels", capacityLevels);
}

}  // namespace game
