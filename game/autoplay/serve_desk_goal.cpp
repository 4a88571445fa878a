#include "game/autoplay/serve_desk_goal.h"

#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/customers/customer_spawner.h"
#include "game/customers/reception_check_in.h"
#include "game/items/interact_zone.h"

namespace game {

InteractZone* ServeDeskGoal::ZoneOf(AutoplayView& view, const Reception& desk) {
    std::vector<InteractZone*>& zones = view.FindAll<InteractZone>();
    for (InteractZone* z : zones) {
        if (!z->gameObject()->ActiveInHierarchy()) continue;
        for (const auto& call : z->TriggerEnter.Calls())
            if (call.target.get() == &desk && call.operation == "OnPlayerEnter") return z;
    }
    return nullptr;
}

bool ServeDeskGoal::Waiting(const Reception& desk) {
    if (!desk.IsCustomerStanding() || desk.TutorialMode) return false;
    // A full place admits nobody, however long the player stands there.
    if (dynamic_cast<const Reception_CheckIn*>(&desk) && !CustomerSpawner::CanSendCustomer()) return false;
    return true;
}

bool ServeDeskGoal::Condition(AutoplayView& view) {
    desk_ = {};
    std::vector<Reception*>& desks = view.FindAll<Reception>();
    for (Reception* d : desks) {
        if (!d->gameObject()->ActiveInHierarchy() || d->CanRecept() || !Waiting(*d)) continue;
        InteractZone* zone = ZoneOf(view, *d);
        std::optional<engine::Vector3> at = zone ? view.CachedStandPoint(*zone, 0.4f) : std::nullopt;
        if (!at) continue;
        desk_ = d;
        point_ = *at;
        return true;
    }
    return false;
}

void ServeDeskGoal::Begin(AutoplayView&, Steering& steering) {
    arrived_ = false;
    still_ = 0.f;
    lastServed_ = desk_ ? desk_->CurrentNum() : 0;
    steering.WalkTo(point_, standTolerance);
}

ServeDeskGoal::Status ServeDeskGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!desk_) return Status::Dropped;
    if (!arrived_) return WalkOn(view, steering, dt, arrived_);
    if (!desk_->IsBlocked() && !Waiting(*desk_)) return Status::Finished;
    if (desk_->CurrentNum() != lastServed_ || desk_->IsBlocked()) {
        lastServed_ = desk_->CurrentNum();
        still_ = 0.f;
    }
    still_ += dt;
    return still_ >= patience ? Status::Finished : Status::Running;
}

}  // namespace game
