#pragma once
// How a character shows what it carries: a visible stack, or an invisible bag.
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace game {

class ItemTransfer;
class ItemType;
class PickupItem_Item;

enum class CarrierPackType { pack = 0, Hold = 1 };

class CarrierPack : public engine::Component {
public:
    // Accepts a pickup that has flown here; the pickup goes back to its pool.
    virtual void PutItem(PickupItem_Item* item) = 0;
    // Accepts a model that has arrived; the pack holds it from now on.
    virtual void PutItem(ItemTransfer* item, ItemType* type) = 0;
    // Hands out one model of the type; the caller flies it away.
    virtual ItemTransfer* GetItem(ItemType* type) = 0;
    // Offset, in world axes, from the pack to where the next item lands.
    virtual engine::Vector3 GetStorePos() = 0;
    // The way arriving items face.
    virtual engine::Vector3 Forward() = 0;
};

}  // namespace game
