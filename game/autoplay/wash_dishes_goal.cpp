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
    if (view.CarriedTotal() >= view.Capacity()) return false;
    // The busser takes the dishes to the sink as well as the trash to the can.
    if (StaffPicksWaste(view)) return false;
    std::vector<ItemHoarder*>& stockpiles = view.FindAll<ItemHoarder>();
    for (auto& w : AITaskData::WasteSpawners()) {
        auto* plate = dynamic_cast<ItemHoarder*>(w.get());
        if (!plate || plate->ItemCount() == 0 || !plate->isActive() || !plate->Type()) continue;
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
