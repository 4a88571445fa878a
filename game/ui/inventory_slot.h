#pragma once
// One slot of a counter strip: an item type and its count. Pooled; a slot in
// use by a strip stays with it when the whole strip is hidden.
#include "engine/core/fields.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/pools.h"

namespace engine {
class Transform;
}

namespace game {

class ItemType;

class InventorySlot : public PooledComponent {
public:
    // At count 0 the slot shows a check mark instead of going away.
    bool IsCheckable = false;

    // Where flying icons aim (world position).
    virtual engine::Vector3 CollectPos() const = 0;
    virtual void SetType(ItemType* type) = 0;
    virtual void SetNum(int Count) = 0;
    virtual void Check() = 0;

    // Called on the template: a slot under `parent`, keeping its local values.
    InventorySlot* Create(engine::Transform* parent, ItemType* type, int Count);
    // Back to the pool.
    void Recycle();
    bool IsSpawned() const { return isSpawned; }

    void Disabled() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::RuntimeOnly<bool> isSpawned;
};

}  // namespace game
