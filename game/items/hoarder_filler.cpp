/*
 * Each beat takes at most one matching item out of the container and sends its model flying into
 * the stockpile.
 */
#include "game/items/hoarder_filler.h"

#include "game/items/item_transfer.h"

namespace game {

bool HoarderFiller::Beat(Container& c, ItemHoarder& h) {
    ItemType* type = h.Type();
    int held = c.getItemCount(type);
    if (stopWhenEmpty && held == 0) return false;
    if (held >= 1 && h.HasSpace()) {
        ItemTransfer* model = c.GetItem(type);
        // The model has already left the container, so a refused one is deactivated.
        if (model && !h.AddItem(model, true, 1.f)) model->DeactivateObject();
    }
    return true;
}

}  // namespace game
