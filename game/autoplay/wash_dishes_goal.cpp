#include "game/autoplay/wash_dishes_goal.h"

#include <optional>
#include <vector>

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/core/interfaces.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"
#include "game/items/item_hoarder.h"

namespace game {

bool WashDishesGoal::Condition(AutoplayView& view) {
    plate_ = {};
    sink_ = {};
    if (view.CarriedTotal() >= view.Capacity()) return false;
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
        sinkPoint_ = *to;
        return true;
    }
    return false;
}

void WashDishesGoal::Begin(AutoplayView& view, Steering& steering) {
    phase_ = Phase::ToPlate;
    idle_ = 0.f;
    lastCarried_ = view.CarriedTotal();
    steering.WalkTo(platePoint_, standTolerance);
}

WashDishesGoal::Status WashDishesGoal::Walk(AutoplayView& view, Steering& steering, float dt, Phase then) {
    switch (steering.Update(view.Position(), view.Camera(), dt)) {
        case Steering::State::Arrived:
            phase_ = then;
            idle_ = 0.f;
            lastCarried_ = view.CarriedTotal();
            return Status::Running;
        case Steering::State::Walking:
            return Status::Running;
        default:
            return Status::Dropped;
    }
}

WashDishesGoal::Status WashDishesGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!sink_) return Status::Dropped;
    const int dirty = view.Carried(sink_->Type());
    const int carried = view.CarriedTotal();
    if (carried != lastCarried_) {
        lastCarried_ = carried;
        idle_ = 0.f;
    }
    switch (phase_) {
        case Phase::ToPlate:
            if (!plate_) return Status::Dropped;
            return Walk(view, steering, dt, Phase::AtPlate);
        case Phase::AtPlate: {
            const bool done = !plate_ || plate_->ItemCount() == 0 || carried >= view.Capacity();
            idle_ += dt;
            if (done || idle_ >= patience) {
                if (dirty == 0) return Status::Dropped;
                phase_ = Phase::ToSink;
                steering.WalkTo(sinkPoint_, standTolerance);
            }
            return Status::Running;
        }
        case Phase::ToSink:
            return Walk(view, steering, dt, Phase::AtSink);
        case Phase::AtSink:
            if (dirty == 0) return Status::Finished;
            // A full sink takes more as it washes; give it a plate's time or two.
            idle_ += dt;
            return idle_ >= patience * 2.f ? Status::Dropped : Status::Running;
    }
    return Status::Dropped;
}

}  // namespace game
