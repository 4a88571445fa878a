#include "game/autoplay/collect_cash_goal.h"

#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/economy/cash_stack.h"

namespace game {

bool CollectCashGoal::Condition(AutoplayView& view) {
    stack_ = {};
    std::vector<CashStack*> stacks;
    view.Runtime().FindObjectsOfType(stacks);
    int most = minimum - 1;
    for (CashStack* s : stacks) {
        if (!s->gameObject()->ActiveInHierarchy() || s->AccumulatedAmount() <= most) continue;
        std::optional<engine::Vector3> at = AutoplayView::StandPoint(*s, 0.3f);
        if (!at) continue;
        most = s->AccumulatedAmount();
        stack_ = s;
        point_ = *at;
    }
    return static_cast<bool>(stack_);
}

void CollectCashGoal::Begin(AutoplayView&, Steering& steering) {
    arrived_ = false;
    still_ = 0.f;
    lastAmount_ = stack_ ? stack_->AccumulatedAmount() : 0;
    steering.WalkTo(point_, standTolerance);
}

CollectCashGoal::Status CollectCashGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!stack_) return Status::Dropped;
    if (!arrived_) {
        switch (steering.Update(view.Position(), view.Camera(), dt)) {
            case Steering::State::Arrived:
                arrived_ = true;
                return Status::Running;
            case Steering::State::Walking:
                return Status::Running;
            default:
                return Status::Dropped;
        }
    }
    const int amount = stack_->AccumulatedAmount();
    if (amount == 0) return Status::Finished;
    if (amount < lastAmount_) {
        lastAmount_ = amount;
        still_ = 0.f;
    }
    still_ += dt;
    return still_ >= patience ? Status::Dropped : Status::Running;
}

}  // namespace game
