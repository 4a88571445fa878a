#include "game/items/hoarder_filler.h"

#include "game/items/item_transfer.h"

namespace game {

bool HoarderFiller::Beat(Container& c, ItemHoarder& h) {
    ItemType* type = h.Type();
    int held = c.getItemCount(type);
    // Nothing to give while another waits: a worker resting in the zone must
    // not keep everyone else out of it.
    if (held == 0 && (stopWhenEmpty || InQueue())) return false;
    if (held >= 1 && h.HasSpace()) {
        ItemTransfer* model = c.GetItem(type);
        if (model && !h.AddItem(model, true, 1.f)) model->DeactivateObject();
    }
    return true;
}

}  // namespace game
