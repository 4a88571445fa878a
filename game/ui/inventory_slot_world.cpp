#include "game/ui/inventory_slot_world.h"

#include <string>

#include "engine/render/texture.h"
#include "game/items/item_type.h"

namespace game {

engine::Vector3 InventorySlot_World::CollectPos() const {
    engine::SpriteRenderer* r = icon.get();
    return r ? r->transform().Position() : transform().Position();
}

void InventorySlot_World::SetType(ItemType* type) {
    if (engine::SpriteRenderer* r = icon.get(); r && type)
        r->sprite = dynamic_cast<engine::Sprite*>(type->Icon);
    if (engine::GameObject* c = check_go.get()) c->SetActive(false);
}

void InventorySlot_World::SetNum(int Count) {
    if (engine::WorldLabel* t = num_txt.get()) t->SetText(std::to_string(Count));
    if (engine::GameObject* c = check_go.get()) c->SetActive(false);
}

void InventorySlot_World::Check() {
    if (engine::WorldLabel* t = num_txt.get()) t->SetText("");
    if (engine::GameObject* c = check_go.get()) c->SetActive(true);
}

void InventorySlot_World::Fields(engine::FieldVisitor& v) {
    InventorySlot::Fields(v);
    v.Field("icon", icon);
    v.Field("num_txt", num_txt);
    v.Field("check_go", check_go);
}

}  // namespace game
