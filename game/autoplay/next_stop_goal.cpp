#include "game/autoplay/next_stop_goal.h"

#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/buy_upgrade_goal.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/steering.h"
#include "game/items/interact_zone_timed.h"
#include "game/ui/panels.h"

namespace game {

engine::Button* NextStopGoal::HandOverButton(AutoplayView& view, GameUIPanel& card) {
    std::vector<engine::Button*>& buttons = view.Scratch<engine::Button>();
    card.GetComponentsInChildren(buttons, true);
    for (engine::Button* b : buttons)
        for (const auto& call : b->clickBindings)
            if (call.operation == "HandOver") return b;
    return nullptr;
}

bool NextStopGoal::Condition(AutoplayView& view) {
    card_ = {};
    if (taken_) return false;
    std::vector<InteractZone_timed*>& zones = view.FindAll<InteractZone_timed>();
    for (InteractZone_timed* z : zones) {
        if (!z->gameObject()->ActiveInHierarchy() || (z->col && !z->col->IsEnabled())) continue;
        for (const auto& call : z->OnTimerFinish.Calls()) {
            auto* card = dynamic_cast<GameUIPanel*>(call.target.get());
            if (!card || call.operation != "Show" || !HandOverButton(view, *card)) continue;
            std::optional<engine::Vector3> p = view.CachedStandPoint(*z, 0.3f);
            if (!p) continue;
            card_ = card;
            point_ = *p;
            return true;
        }
    }
    return false;
}

void NextStopGoal::Begin(AutoplayView&, Steering& steering) {
    phase_ = Phase::Walking;
    arrived_ = false;
    waited_ = 0.f;
    liftIn_ = 0;
    steering.WalkTo(point_, standTolerance);
}

NextStopGoal::Status NextStopGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (liftIn_ > 0) {
        if (--liftIn_ == 0) steering.GetFinger().Lift();
        return Status::Running;
    }
    if (!card_) return phase_ == Phase::Tapped ? Status::Finished : Status::Dropped;
    switch (phase_) {
        case Phase::Walking:
            if (card_->IsActive()) break;
            if (!arrived_) return WalkOn(view, steering, dt, arrived_);
            if ((waited_ += dt) >= patience) return Status::Dropped;
            return Status::Running;
        case Phase::Waiting:
        case Phase::Tapped:
            break;
    }
    if (phase_ == Phase::Tapped) return (waited_ += dt) >= patience ? Status::Finished : Status::Running;
    if (phase_ == Phase::Walking) {
        phase_ = Phase::Waiting;
        waited_ = 0.f;
    }
    // A moment to read the card, as a person would.
    waited_ += dt;
    engine::Button* next = HandOverButton(view, *card_);
    if (waited_ < readFor || !BuyUpgradeGoal::Tappable(next))
        return waited_ >= readFor + patience ? Status::Dropped : Status::Running;
    steering.Stop();
    steering.GetFinger().Press(BuyUpgradeGoal::ScreenPoint(*next));
    liftIn_ = 2;
    phase_ = Phase::Tapped;
    taken_ = true;
    waited_ = 0.f;
    return Status::Running;
}

}  // namespace game
