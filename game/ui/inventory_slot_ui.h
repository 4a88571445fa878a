#pragma once
// A counter slot on the interface canvas: the type's icon, the count, and a
// check mark for a checkable slot at 0.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/ui/inventory_slot.h"

namespace game {

class InventorySlot_UI : public InventorySlot {
public:
    engine::Ref<engine::Image> icon_img;
    engine::Ref<engine::Text> num_txt;
    engine::Ref<engine::GameObject> check_go;

    engine::Vector3 CollectPos() const override;
    void SetType(ItemType* type) override;
    void SetNum(int Count) override;
    void Check() override;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
