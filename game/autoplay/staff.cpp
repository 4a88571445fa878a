#include "game/autoplay/staff.h"

#include "game/autoplay/autoplay_view.h"
#include "game/core/interfaces.h"
#include "game/items/item_hoarder.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"
#include "game/workers/ai_task_hunt.h"
#include "game/workers/ai_task_manager.h"
#include "game/workers/ai_task_pick_waste.h"
#include "game/workers/ai_task_target_check.h"

namespace game {

namespace {
// A hired worker that picks stockpiles of this one's kind and it is on their
// list (one that ignores workers is still the player's); with `hunts`, only
// one that hunts for them.
bool Served(AutoplayView& view, const ItemHoarder& stockpile, bool hunts) {
    const bool factory = stockpile.type == HoarderType::Factory;
    if (!factory && stockpile.type != HoarderType::Shelf) return false;
    bool listed = false;
    for (auto& s : factory ? AITaskData::ActiveFactories() : AITaskData::ActiveShelves())
        if (s.get() == &stockpile) listed = true;
    if (!listed) return false;
    for (AITaskManager* w : view.FindAll<AITaskManager>()) {
        if (!w->AIActivated() || (hunts && !w->GetComponent<AITask_Hunt>())) continue;
        auto* check = w->GetComponent<AITask_TargetCheck>();
        if (check && (check->targetHoarder == HoarderType::Factory) == factory) return true;
    }
    return false;
}
}  // namespace

bool StaffFills(AutoplayView& view, const ItemHoarder& stockpile) {
    return Served(view, stockpile, false);
}

bool StaffHunts(AutoplayView& view, const ItemHoarder& station) {
    return station.type == HoarderType::Factory && Served(view, station, true);
}

bool StaffPicksWaste(AutoplayView& view) {
    for (AITaskManager* w : view.FindAll<AITaskManager>())
        if (w->AIActivated() && w->GetComponent<AITask_PickWaste>()) return true;
    return false;
}

bool HoldsBackCustomers(AutoplayView& view, const ItemHoarder& plate) {
    if (plate.ItemCount() == 0) return false;
    for (Table* t : view.FindAll<Table>(false, 1)) {
        // Only waiting customers listen for a seat to come free.
        if (!t->IsReady() || !t->SitUpdateEvent.HasSubscribers()) continue;
        for (const auto& s : t->SeatsInUse())
            if (const SitPoint* sit = s.get(); sit && sit->dishHoarder.get() == &plate)
                return sit->CurrentCustomer() == nullptr;
    }
    return false;
}

bool SeatedHungryAt(AutoplayView& view, const ItemHoarder& food) {
    if (food.ItemCount() > 0) return false;
    for (Table* t : view.FindAll<Table>(false, 1)) {
        if (t->tableFood.get() != &food) continue;
        for (const auto& s : t->SeatsInUse())
            if (const SitPoint* sit = s.get(); sit && sit->CurrentCustomer()) return true;
    }
    return false;
}

bool LeftOnPlates(AutoplayView& view, const ItemType* type) {
    for (SitPoint* sit : view.FindAll<SitPoint>(false, 1))
        if (ItemHoarder* plate = sit->dishHoarder.get(); plate && plate->Type() == type) return true;
    return false;
}

}  // namespace game
