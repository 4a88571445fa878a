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
#include "game/stations/trash_can.h"

namespace game {

bool ClearPlatesGoal::Condition(AutoplayView& view) {
    plate_ = {};
    can_ = {};
    // The busser clears them; the bot only gets rid of what it still holds.
    if (StaffPicksWaste(view) && view.CarriedTotal() == 0) return false;
    // What the player holds goes into the can too: only what nothing can take now.
    std::vector<ItemHoarder*>& stockpiles = view.FindAll<ItemHoarder>();
    // (Only a station or shelf open to the player counts: one it cannot reach would hold the trash for good.)
    for (ItemHoarder* h : stockpiles) {
        if (h->type == HoarderType::Provider || !h->isActive() || !h->HasSpace() || view.Carried(h->Type()) == 0)
            continue;
        HoarderFiller* filler = AutoplayView::ZoneOf<HoarderFiller>(*h);
        if (filler && AutoplayView::ZoneOpen(*filler)) return false;
    }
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
    // Hands full of trash picked up on the way: nothing else can be done until it is gone.
    dropFirst_ = view.CarriedTotal() >= view.Capacity();
    if (dropFirst_) {
        const auto& refused = can_->exceptionTypes;
        for (ItemType* t : can_->AllItems()) {
            if (view.Carried(t) == 0 || std::find(refused.begin(), refused.end(), t) != refused.end())
                continue;
            // Only what no stockpile takes now: full hands that nothing can
            // empty would hold the player still for good.
            bool wanted = false;
            for (ItemHoarder* h : stockpiles)
                wanted =
                    wanted || (h->Type() == t && h->HasSpace() && AutoplayView::ZoneOf<HoarderFiller>(*h));
            if (!wanted) return true;
        }
        return false;
    }
    // With a busser the plates are theirs, whatever the bot happens to hold.
    if (StaffPicksWaste(view)) return false;
    // The plates customers left dirty are announced to the workers; the bot reads the same list.
    for (auto& w : AITaskData::WasteSpawners()) {
        auto* plate = dynamic_cast<ItemHoarder*>(w.get());
        if (!plate || plate->ItemCount() == 0 || !plate->isActive()) continue;
        // Dirty dishes go to the sink, not the can.
        const auto& refused = can_->exceptionTypes;
        if (std::find(refused.begin(), refused.end(), plate->Type()) != refused.end()) continue;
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

int ClearPlatesGoal::Load(AutoplayView& view) const {
    return view.CarriedTotal();
}

}  // namespace game
