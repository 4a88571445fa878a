#include "game/autoplay/autoplay_goal.h"

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"

namespace game {

AutoplayGoal::Status AutoplayGoal::WalkOn(AutoplayView& view, Steering& steering, float dt, bool& arrived) {
    switch (steering.Update(view.Position(), view.Camera(), dt)) {
        case Steering::State::Arrived:
            arrived = true;
            return Status::Running;
        case Steering::State::Walking:
            return Status::Running;
        default:
            return Status::Dropped;
    }
}

}  // namespace game
