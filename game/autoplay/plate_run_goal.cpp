#include "game/autoplay/plate_run_goal.h"

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/items/item_hoarder.h"

namespace game {

void PlateRunGoal::Begin(AutoplayView& view, Steering& steering) {
    phase_ = dropFirst_ ? Phase::ToDrop : Phase::ToPlate;
    idle_ = 0.f;
    lastCarried_ = view.CarriedTotal();
    steering.WalkTo(dropFirst_ ? dropPoint_ : platePoint_, standTolerance);
}

PlateRunGoal::Status PlateRunGoal::Walk(AutoplayView& view, Steering& steering, float dt, Phase then) {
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

PlateRunGoal::Status PlateRunGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!HasDrop()) return Status::Dropped;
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
                if (Load(view) == 0) return Status::Dropped;
                phase_ = Phase::ToDrop;
                steering.WalkTo(dropPoint_, standTolerance);
            }
            return Status::Running;
        }
        case Phase::ToDrop:
            return Walk(view, steering, dt, Phase::AtDrop);
        case Phase::AtDrop:
            if (Load(view) == 0) return Status::Finished;
            // A full place takes more as it works; give it a plate's time or two.
            idle_ += dt;
            return idle_ >= patience * 2.f ? Status::Dropped : Status::Running;
    }
    return Status::Dropped;
}

}  // namespace game
