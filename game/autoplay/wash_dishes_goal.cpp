#include "game/autoplay/wash_dishes_goal.h"

#include <optional>
#include <vector>

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/staff.h"
#include "game/core/interfaces.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"
#include "game/items/item_hoarder.h"

namespace game {

bool WashDishesGoal::Condition(AutoplayView& view) {
    plate_ = {};
    sink_ = {};
    dropFirst_ = false;
    std::vector<ItemHoarder*>& stockpiles = view.FindAll<ItemHoarder>();
    // Dishes picked up on the way go to the sink before they ride along for good.
    for (ItemHoarder* h : stockpiles) {
        if (!h->Type() || view.Carried(h->Type()) == 0 || !h->HasSpace() || !h->isActive()) continue;
        HoarderFiller* into = AutoplayView::ZoneOf<HoarderFiller>(*h);
        if (!into || !AutoplayView::ZoneOpen(*into) || !LeftOnPlates(view, h->Type())) continue;
        if (std::optional<engine::Vector3> to = view.CachedStandPoint(*into, 0.3f)) {
            sink_ = h;
            dropPoint_ = *to;
            dropFirst_ = true;
            return true;
        }
    }
    if (view.CarriedTotal() >= view.Capacity()) return false;
    // The busser takes the dishes to the sink, unless customers stand waiting for the seat.
    const bool busser = StaffPicksWaste(view);
    for (auto& w : AITaskData::WasteSpawners()) {
        auto* plate = dynamic_cast<ItemHoarder*>(w.get());
        if (!plate || plate->ItemCount() == 0 || !plate->isActive() || !plate->Type()) continue;
        if (busser && !HoldsBackCustomers(view, *plate)) continue;
        ItemHoarder* sink = nullptr;
        for (ItemHoarder* h : stockpiles)
            if (h != plate && h->Type() == plate->Type() && h->HasSpace() &&
                AutoplayView::ZoneOf<HoarderFiller>(*h)) {
                sink = h;
                break;
            }
        if (!sink) continue;
        HoarderEmptier* from = AutoplayView::ZoneOf<HoarderEmptier>(*plate);
        std::optional<engine::Vector3> at = from ? view.CachedStandPoint(*from, 0.25f) : std::nullopt;
        std::optional<engine::Vector3> to =
            view.CachedStandPoint(*AutoplayView::ZoneOf<HoarderFiller>(*sink), 0.3f);
        if (!at || !to) continue;
        plate_ = plate;
        sink_ = sink;
        platePoint_ = *at;
        dropPoint_ = *to;
        return true;
    }
    return false;
}

int WashDishesGoal::Load(AutoplayView& view) const {
    return sink_ ? view.Carried(sink_->Type()) : 0;
}

}  // namespace game
