#include "game/ui/inventory_slot_ui.h"

#include <string>

#include "engine/render/texture.h"
#include "game/items/item_type.h"

namespace game {

engine::Vector3 InventorySlot_UI::CollectPos() const {
    engine::Image* img = icon_img.get();
    return img ? img->transform().Position() : transform().Position();
}

void InventorySlot_UI::SetType(ItemType* type) {
    if (engine::Image* img = icon_img.get(); img && type)
        img->SetSprite(dynamic_cast<engine::Sprite*>(type->Icon));
    if (engine::GameObject* c = check_go.get()) c->SetActive(false);
}

void InventorySlot_UI::SetNum(int Count) {
    if (engine::Text* t = num_txt.get()) t->SetText(std::to_string(Count));
    if (engine::GameObject* c = check_go.get()) c->SetActive(false);
}

void InventorySlot_UI::Check() {
    if (engine::Text* t = num_txt.get()) t->SetText("");
    if (engine::GameObject* c = check_go.get()) c->SetActive(true);
}

void InventorySlot_UI::Fields(engine::FieldVisitor& v) {
    InventorySlot::Fields(v);
    v.Field("icon_img", icon_img);
    v.Field("num_txt", num_txt);
    v.Field("check_go", check_go);
}

}  // namespace game
