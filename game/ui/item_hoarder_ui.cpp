#include "game/ui/item_hoarder_ui.h"

#include <string>

#include "engine/render/texture.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"

namespace game {

void ItemHoarder_UI::Started() {
    ItemHoarder* hoarder = targetHoarder.get();
    if (!hoarder) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::SpriteRenderer* r = icon.get())
        if (ItemType* type = hoarder->Type()) r->sprite = dynamic_cast<engine::Sprite*>(type->Icon);
    hoarder->ItemAddEvent.Add(this, &ItemHoarder_UI::UpdateSign);
    hoarder->ItemUseEvent.Add(this, &ItemHoarder_UI::UpdateSign);
    // A flying addition is counted when accepted; its own add event waits for the landing.
    hoarder->ItemTutorialAddEvent.Add(this, &ItemHoarder_UI::UpdateSign);
    hoarder->capacity.AddForUpdate(this, &ItemHoarder_UI::CapacityChanged);
    UpdateSign();
}

void ItemHoarder_UI::UpdateSign() {
    ItemHoarder* hoarder = targetHoarder.get();
    engine::WorldLabel* label = capacity_txt.get();
    if (!hoarder || !label) return;
    label->SetText(std::to_string(hoarder->ItemCount()) + "/" + std::to_string(hoarder->Max()));
}

void ItemHoarder_UI::Fields(engine::FieldVisitor& v) {
    v.Field("targetHoarder", targetHoarder);
    v.Field("capacity_txt", capacity_txt);
    v.Field("icon", icon);
}

}  // namespace game
