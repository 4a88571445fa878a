#pragma once
// A counter slot standing in the world (a pay zone's sign): the type's icon
// on a sprite, the count on a label that faces the viewer.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/renderers.h"
#include "engine/ui/world_label.h"
#include "game/ui/inventory_slot.h"

namespace game {

class InventorySlot_World : public InventorySlot {
public:
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::WorldLabel> num_txt;
    engine::Ref<engine::GameObject> check_go;

    engine::Vector3 CollectPos() const override;
    void SetType(ItemType* type) override;
    void SetNum(int Count) override;
    void Check() override;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
