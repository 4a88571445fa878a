#pragma once
// One line of a price: an item type and how many of it.
#include "engine/core/fields.h"
#include "game/items/item_type.h"

namespace game {

struct UnlockResource {
    ItemType* type = nullptr;
    int Count = 0;

    UnlockResource() = default;
    UnlockResource(ItemType* t, int count) : type(t), Count(count) {}

    void Fields(engine::FieldVisitor& v) {
        v.Field("type", type);
        v.Field("Count", Count);
    }
};

}  // namespace game
