#pragma once
// A stockpile that keeps only a count and shows how full it is with a row
// of prepared graphics; arriving models go back to their pool.
#include <vector>

#include "engine/core/ref.h"
#include "game/items/item_hoarder.h"

namespace game {

class ItemHoarder_Virtual : public ItemHoarder {
public:
    float collectRadius = 0.5f;
    engine::Vector3 collectPosLocal{0.f};
    std::vector<engine::Ref<engine::GameObject>> fillGraphics;

    int ItemCount() const override { return count; }
    engine::Vector3 CollectPos() const { return collectPos; }
    engine::Vector3 GetPos() override;
    ItemTransfer* GetItem() override;
    void UseItem() override;
    bool AddItem(ItemTransfer* item, bool move, float speedMult) override;
    bool AddFixedItem(ItemTransfer* item) override;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateFillGraphics();
    engine::RuntimeOnly<int> count;
    engine::RuntimeOnly<engine::Vector3> collectPos;
};

}  // namespace game
