#include "game/autoplay/clear_plates_goal.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/staff.h"
#include "game/autoplay/steering.h"
#include "game/core/interfaces.h"
#include "game/items/hoarder_emptier.h"
#include "game/economy/resource_collector.h"
#include "game/items/container.h"
#include "game/items/hoarder_filler.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_type.h"
#include "game/stations/trash_can.h"

namespace game {

bool ClearPlatesGoal::Condition(AutoplayView& view) {
    plate_ = {};
    can_ = {};
    const bool busser = StaffPicksWaste(view);
    // What the player holds goes into the can too: only what nothing can take now.
    std::vector<ItemHoarder*>& stockpiles = view.FindAll<ItemHoarder>();
    // (Only a station or shelf open to the player counts: one it cannot reach would hold the trash for good.)
    for (ItemHoarder* h : stockpiles) {
        if (h->type == HoarderType::Provider || !h->isActive() || !h->HasSpace() || view.Carried(h->Type()) == 0)
            continue;
        HoarderFiller* filler = AutoplayView::ZoneOf<HoarderFiller>(*h);
        if (filler && AutoplayView::ZoneOpen(*filler)) return false;
    }
    // With a busser and empty hands, only a seat that customers wait for is the bot's business.
    if (busser && view.CarriedTotal() == 0 && !AnyPlateHoldsBack(view)) return false;
    std::vector<TrashCan*>& cans = view.FindAll<TrashCan>();
    for (TrashCan* c : cans) {
        if (!c->gameObject()->ActiveInHierarchy()) continue;
        if (std::optional<engine::Vector3> at = view.CachedStandPoint(*c, 0.3f)) {
            can_ = c;
            dropPoint_ = *at;
            break;
        }
    }
    if (!can_) return false;
    // Trash on the back goes into the can when the hands are full, or when the
    // can is close by anyway: no trip that fetches something useful starts
    // with the stack half full of rubbish.
    const auto& refused = can_->exceptionTypes;
    int binned = 0, waste = 0;
    for (ItemType* t : can_->AllItems()) {
        const int n = view.Carried(t);
        if (n == 0 || std::find(refused.begin(), refused.end(), t) != refused.end()) continue;
        binned += n;
        if (LeftOnPlates(view, t)) waste += n;
    }
    const bool full = view.CarriedTotal() >= view.Capacity();
    const engine::Vector3 offset = view.Position() - dropPoint_;
    const bool near = offset.x * offset.x + offset.z * offset.z <= passBy * passBy;
    // Passing by empties only rubbish: potatoes the fryer has no room for yet are kept.
    dropFirst_ = binned > 0 && (full || (near && waste == binned));
    if (dropFirst_) return true;
    if (full) return false;
    // The plates customers left dirty are announced to the workers; the bot reads the same list.
    for (auto& w : AITaskData::WasteSpawners()) {
        auto* plate = dynamic_cast<ItemHoarder*>(w.get());
        if (!plate || plate->ItemCount() == 0 || !plate->isActive()) continue;
        // Dirty dishes go to the sink, not the can.
        if (std::find(refused.begin(), refused.end(), plate->Type()) != refused.end()) continue;
        // The busser's round comes, unless customers already stand waiting for the seat.
        if (busser && !HoldsBackCustomers(view, *plate)) continue;
        HoarderEmptier* zone = AutoplayView::ZoneOf<HoarderEmptier>(*plate);
        if (zone && !AutoplayView::ZoneOpen(*zone)) continue;
        std::optional<engine::Vector3> at = zone ? view.CachedStandPoint(*zone, 0.25f) : std::nullopt;
        if (!at) continue;
        plate_ = plate;
        platePoint_ = *at;
        return true;
    }
    return false;
}

bool ClearPlatesGoal::AnyPlateHoldsBack(AutoplayView& view) {
    for (auto& w : AITaskData::WasteSpawners())
        if (auto* plate = dynamic_cast<ItemHoarder*>(w.get()); plate && HoldsBackCustomers(view, *plate)) return true;
    return false;
}

int ClearPlatesGoal::Load(AutoplayView& view) const {
    return view.CarriedTotal();
}

}  // namespace game
