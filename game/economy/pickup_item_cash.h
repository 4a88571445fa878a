#pragma once
// A note of money. It lies where it was thrown and is collected only with
// its cash stack, never by walking over it.
#include "engine/core/fields.h"
#include "game/core/particle_pool.h"
#include "game/economy/pickup_item.h"
#include "game/items/item_type.h"

namespace game {


class PickupItem_Cash : public PickupItem {
public:
    engine::Ref<ParticlePool> collect_ps;
    // The money item type.
    game::ItemType* ItemType = nullptr;
    // The value of one piece.
    int CashValue = 1;

    void Collect(Container*) override {}

    static void Operations(engine::OperationTable& ops) { PickupItem::Operations(ops); }
    void Fields(engine::FieldVisitor& v) override {
        PickupItem::Fields(v);
        v.Field("collect_ps", collect_ps);
        v.Field("ItemType", ItemType);
        v.Field("CashValue", CashValue);
    }
};

}  // namespace game
