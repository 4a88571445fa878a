#include "game/items/hoarder_emptier.h"

#include "game/items/item_transfer.h"

namespace game {

void HoarderEmptier::Created() {
    HoarderZone::Created();
    if (!hoarder) SetEnabled(false);
}

engine::Routine HoarderEmptier::Flow(engine::Ref<Container> c) {
    while (true) {
        ItemHoarder* h = hoarder.get();
        if (!c || !h) {
            FlowEnded();
            co_return;
        }
        ItemType* type = h->Type();
        if (h->HasItem(1) && c->CanPick(type)) {
            ItemTransfer* model = h->GetItem();
            if (!model)
                c->AddItem(type);  // a type without a flying model still moves, by count
            else if (!c->PickItem(model, type))
                h->AddFixedItem(model);
        }
        co_await engine::Seconds{emptyRate};
    }
}

}  // namespace game
