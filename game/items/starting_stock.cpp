/*
 * Fills the stockpile on its own object at start with models made from the type's Drop template,
 * stopping at count or when space runs out.
 */
#include "game/items/starting_stock.h"

#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"

namespace game {

void StartingStock::Started() {
    ItemHoarder* h = GetComponent<ItemHoarder>();
    ItemTransfer* templ = h ? ItemTransfer::DropOf(h->Type()) : nullptr;
    if (!templ) return;
    for (int i = 0; i < count && h->HasSpace(); ++i) {
        ItemTransfer* model = templ->Create(h->GetPos(), h->forward());
        if (model && !h->AddItem(model, false, 1.f)) model->DeactivateObject();
    }
}

}  // namespace game
