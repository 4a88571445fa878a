#include "game/items/hoarder_emptier.h"

#include "game/items/item_transfer.h"

namespace game {

void HoarderEmptier::Created() {
    HoarderZone::Created();
    if (!hoarder) SetEnabled(false);
}

bool HoarderEmptier::Beat(Container& c, ItemHoarder& h) {
    ItemType* type = h.Type();
    // Hands that take nothing more while another waits: the turn goes on.
    if (!c.CanPick(type) && InQueue()) return false;
    if (h.HasItem(1) && c.CanPick(type)) {
        ItemTransfer* model = h.GetItem();
        if (!model)
            c.AddItem(type);  // a type without a flying model still moves, by count
        else if (!c.PickItem(model, type))
            h.AddFixedItem(model);
    }
    return true;
}

}  // namespace game
