#pragma once
// A vertical stack of item models on a character's back, with a "full" sign
// above it and the animator's "Hold" pose while it is not empty.
#include <map>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/items/carrier_pack.h"
#include "game/presentation/components/animation_player.h"

namespace game {

class Inventory;

class CarrierPack_Stack : public CarrierPack {
public:
    float distance = 0.f;
    engine::Ref<engine::Animator> anim;
    engine::Ref<AnimationPlayer> max_obj;

    // Shows a fresh model of the pickup's type in its place.
    void PutItem(PickupItem_Item* item) override;
    void PutItem(ItemTransfer* item, ItemType* type) override;
    ItemTransfer* GetItem(ItemType* type) override;
    engine::Vector3 GetStorePos() override;
    engine::Vector3 Forward() override { return engine::kForward; }

    float CurrentHeight() const { return currentHeight; }
    // Bottom first.
    const std::vector<engine::Ref<ItemTransfer>>& ItemsList() const { return itemsList; }
    int CountOf(ItemType* type) const;

    void Created() override;
    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void AddToList(ItemTransfer* item);
    void RemoveFromList(ItemTransfer* item);
    void Rearrange();
    void SetHold();
    void InventoryUpdated(ItemType* type, int count);
    void UpdateSign();

    engine::RuntimeOnly<std::map<ItemType*, std::vector<engine::Ref<ItemTransfer>>>> items;
    engine::RuntimeOnly<Inventory*> targetInventory;
    engine::RuntimeOnly<std::vector<engine::Ref<ItemTransfer>>> itemsList;
    engine::RuntimeOnly<float> currentHeight;
};

}  // namespace game
