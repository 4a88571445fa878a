#pragma once
// A stockpile that keeps every model standing in a 3D grid.
#include <vector>

#include "engine/core/ref.h"
#include "game/items/grid_space.h"
#include "game/items/item_hoarder.h"

namespace game {

class ItemHoarder_Actual : public ItemHoarder {
public:
    engine::Vector3Int cellsCount{2, 2, 2};
    engine::Vector3 size{0.5f, 0.3f, 0.5f};
    float stepAmount = 0.f;
    // Hand out the oldest model instead of the newest.
    bool reversePick = false;
    // Built at creation from the fields above.
    engine::RuntimeOnly<GridSpace> Space;

    int ItemCount() const override { return static_cast<int>(items.size()); }
    engine::Vector3 GetPos() override;
    ItemTransfer* GetItem() override;
    void UseItem() override;
    bool AddItem(ItemTransfer* item, bool move, float speedMult) override;
    bool AddFixedItem(ItemTransfer* item) override;
    // In order of addition.
    const std::vector<engine::Ref<ItemTransfer>>& Items() const { return items.Get(); }

    void Created() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void DropDeadModels();
    engine::RuntimeOnly<std::vector<engine::Ref<ItemTransfer>>> items;
};

}  // namespace game
