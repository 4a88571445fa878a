/*
 * Forwards shelf queries to a stockpile that is looked up among the children only when the shelf
 * is unlocked; before that, the queries answer null or false. Unlocking also initiates the
 * stockpile, and from then on its item-add event is passed on as the shelf's two update events.
 */
#include "game/items/item_shelf.h"

#include "engine/render/texture.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"

namespace game {

ItemType* ItemShelf::Type() const {
    ItemHoarder* h = hoarder.get();
    return h ? h->Type() : nullptr;
}

engine::Vector3 ItemShelf::getStandPoint() {
    PointHolder* p = customerStandPoint.get();
    return p ? p->GetPos() : transform().Position();
}

bool ItemShelf::hasItem() const {
    ItemHoarder* h = hoarder.get();
    return h && h->HasItem(1);
}

ItemTransfer* ItemShelf::GetItem() {
    ItemHoarder* h = hoarder.get();
    return h ? h->GetItem() : nullptr;
}

void ItemShelf::Unlock(bool unlock) {
    if (engine::GameObject* g = content.get()) g->SetActive(unlock);
    if (!unlock) return;
    ItemHoarder* h = GetComponentInChildren<ItemHoarder>(true);
    if (!h) return;
    // A second unlock must not subscribe twice.
    if (ItemHoarder* old = hoarder.get()) old->ItemAddEvent.Remove(this, &ItemShelf::HoarderAdded);
    hoarder = engine::Ref<ItemHoarder>(h);
    h->Initiate();
    h->ItemAddEvent.Add(this, &ItemShelf::HoarderAdded);
    // An Icon that is not a Sprite casts to null and leaves the renderer without a picture.
    if (engine::SpriteRenderer* r = icon.get(); r && h->Type())
        r->sprite = dynamic_cast<engine::Sprite*>(h->Type()->Icon);
}

// VIP listeners are told first, so they can act on the new item before the ordinary ones.
void ItemShelf::HoarderAdded() {
    ShelfVIPUpdateEvent.Invoke();
    ShelfUpdateEvent.Invoke();
}

void ItemShelf::Fields(engine::FieldVisitor& v) {
    v.Field("customerStandPoint", customerStandPoint);
    v.Field("content", content);
    v.Field("icon", icon);
}

}  // namespace game
