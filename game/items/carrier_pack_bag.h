#pragma once
// A pack that shows nothing: arriving models go back to their pool, and
// models are made afresh when items leave.
#include "game/items/carrier_pack.h"

namespace game {

class CarrierPack_Bag : public CarrierPack {
public:
    void PutItem(PickupItem_Item* item) override;
    void PutItem(ItemTransfer* item, ItemType* type) override;
    ItemTransfer* GetItem(ItemType* type) override;
    engine::Vector3 GetStorePos() override { return transform().LocalPosition(); }
    engine::Vector3 Forward() override { return transform().Forward(); }
};

}  // namespace game
