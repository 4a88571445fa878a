#include "game/autoplay/take_tool_goal.h"

#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/items/interact_zone_timed.h"
#include "game/player/tool_unlock.h"

namespace game {

namespace {
// The timed zone whose completion switches the tool on, if any.
InteractZone_timed* Activator(AutoplayView& view, const ToolUnlock& tool) {
    std::vector<InteractZone_timed*>& zones = view.FindAll<InteractZone_timed>();
    for (InteractZone_timed* z : zones) {
        if (!z->gameObject()->ActiveInHierarchy() || (z->col && !z->col->IsEnabled())) continue;
        for (const auto& call : z->OnTimerFinish.Calls())
            if (call.target.get() == &tool && call.operation == "Activate") return z;
    }
    return nullptr;
}
}  // namespace

bool TakeToolGoal::Condition(AutoplayView& view) {
    tool_ = {};
    std::vector<ToolUnlock*>& tools = view.FindAll<ToolUnlock>();
    for (ToolUnlock* t : tools) {
        if (!t->gameObject()->ActiveInHierarchy() || t->isUnlocked()) continue;
        const engine::Component* at = nullptr;
        if (t->IsActivated()) {
            at = t->zone.get();
        } else {
            at = Activator(view, *t);
        }
        if (!at) continue;
        std::optional<engine::Vector3> p = view.CachedStandPoint(*at, 0.3f);
        if (!p) continue;
        tool_ = t;
        point_ = *p;
        return true;
    }
    return false;
}

void TakeToolGoal::Begin(AutoplayView&, Steering& steering) {
    arrived_ = false;
    waited_ = 0.f;
    steering.WalkTo(point_, standTolerance);
}

TakeToolGoal::Status TakeToolGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!tool_) return Status::Dropped;
    if (tool_->isUnlocked()) return Status::Finished;
    if (!arrived_) return WalkOn(view, steering, dt, arrived_);
    if ((waited_ += dt) >= patience) return Status::Dropped;
    return Status::Running;
}

}  // namespace game
