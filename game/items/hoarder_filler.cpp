#include "game/items/hoarder_filler.h"

#include "game/items/item_transfer.h"

namespace game {

engine::Routine HoarderFiller::Flow(engine::Ref<Container> c) {
    while (true) {
        ItemHoarder* h = hoarder.get();
        if (!c || !h) {
            FlowEnded();
            co_return;
        }
        ItemType* type = h->Type();
        int held = c->getItemCount(type);
        if (stopWhenEmpty && held == 0) {
            FlowEnded();
            co_return;
        }
        if (held >= 1 && h->HasSpace()) {
            ItemTransfer* model = c->GetItem(type);
            if (model && !h->AddItem(model, true, 1.f)) model->DeactivateObject();
        }
        co_await engine::Seconds{fillRate};
    }
}

}  // namespace game
