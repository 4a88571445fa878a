/*
 * Initiates the stockpile on its own object if asked, then fills it from the type's Drop template.
 */
#include "game/items/stockpile_starter.h"

#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"

namespace game {

void StockpileStarter::Started() {
    ItemHoarder* h = GetComponent<ItemHoarder>();
    if (!h) return;
    if (initiate) h->Initiate();
    // Without a template the loop is skipped, but Initiate has already run.
    ItemTransfer* templ = ItemTransfer::DropOf(h->Type());
    for (int i = 0; templ && i < count && h->HasSpace(); ++i) {
        ItemTransfer* model = templ->Create(h->GetPos(), h->forward());
        if (model && !h->AddItem(model, false, 1.f)) model->DeactivateObject();
    }
}

}  // namespace game
