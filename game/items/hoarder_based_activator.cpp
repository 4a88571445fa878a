/*
 * Keeps the target object's active state in step with the stockpile on the same object, recounting
 * after each add or use event rather than on every tick.
 */
#include "game/items/hoarder_based_activator.h"

#include "game/items/item_hoarder.h"

namespace game {

void HoarderBasedActivator::Created() {
    ItemHoarder* h = GetComponent<ItemHoarder>();
    hoarder = engine::Ref<ItemHoarder>(h);
    if (!h) return;
    h->ItemAddEvent.Add(this, &HoarderBasedActivator::Refresh);
    h->ItemUseEvent.Add(this, &HoarderBasedActivator::Refresh);
}

void HoarderBasedActivator::Refresh() {
    ItemHoarder* h = hoarder.get();
    if (engine::GameObject* g = target.get(); g && h) g->SetActive(h->ItemCount() > 0);
}

}  // namespace game
