#include "game/autoplay/harvest_phases.h"

#include "engine/math/vector_ops.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/stations/minable.h"

namespace game {

void HarvestPhases::Begin(AutoplayView& view, Steering& steering, Minable& target, float standOff,
                          float standTolerance, float waited) {
    target_ = &target;
    centre_ = target.transform().Position();
    engine::Vector3 away = view.Position() - centre_;
    away.y = 0.f;
    away = engine::math::Normalize(away);
    if (engine::math::SqrMagnitude(away) == 0.f) away = engine::Vector3(0.f, 0.f, -1.f);
    working_ = false;
    lastHealth_ = target.Health();
    still_ = waited;
    steering.WalkTo(centre_ + away * standOff, standTolerance);
}

HarvestPhases::Status HarvestPhases::Step(AutoplayView& view, Steering& steering, float dt, float patience) {
    if (!working_) {
        if (!target_ || !target_->IsActive()) return Status::Dropped;
        switch (steering.Update(view.Position(), view.Camera(), dt)) {
            case Steering::State::Walking:
                return Status::Running;
            case Steering::State::Arrived:
                // The lift on arrival starts the swings.
                working_ = true;
                return Status::Running;
            default:
                return Status::Dropped;
        }
    }
    if (!target_) return Status::Dropped;
    if (!target_->IsActive()) return Status::Finished;
    if (target_->Health() < lastHealth_) {
        lastHealth_ = target_->Health();
        still_ = 0.f;
    }
    return (still_ += dt) >= patience ? Status::Dropped : Status::Running;
}

}  // namespace game
