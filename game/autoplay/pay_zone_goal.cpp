#include "game/autoplay/pay_zone_goal.h"

#include <climits>
#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/steering.h"
#include "game/economy/resource_collector.h"

namespace game {

int PayZoneGoal::Owed(const ResourceCollector& zone) {
    int owed = 0;
    for (const auto& [type, n] : zone.ContainerItems())
        if (n > 0) owed += n;
    return owed;
}

bool PayZoneGoal::Condition(AutoplayView& view) {
    zone_ = {};
    std::vector<ResourceCollector*>& zones = view.FindAll<ResourceCollector>();
    int least = INT_MAX;
    for (ResourceCollector* z : zones) {
        if (onlyZone && z != onlyZone.get()) continue;
        if (!z->HasRequirement() || z->IsFinished() || !z->CanAfford()) continue;
        if (!z->gameObject()->ActiveInHierarchy() || (z->graphic && !z->graphic->ActiveInHierarchy())) continue;
        const int owed = Owed(*z);
        if (owed <= 0 || owed >= least) continue;
        std::optional<engine::Vector3> at = view.CachedStandPoint(*z, 0.3f);
        if (!at) continue;
        least = owed;
        zone_ = z;
        point_ = *at;
    }
    return static_cast<bool>(zone_);
}

void PayZoneGoal::Begin(AutoplayView&, Steering& steering) {
    arrived_ = false;
    still_ = 0.f;
    tapFrames_ = 0;
    lastOwed_ = Owed(*zone_);
    steering.WalkTo(point_, standTolerance);
}

PayZoneGoal::Status PayZoneGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!zone_) return Status::Dropped;
    if (zone_->IsFinished()) return Status::Finished;
    if (!arrived_) return WalkOn(view, steering, dt, arrived_);
    const int owed = Owed(*zone_);
    if (owed < lastOwed_) {
        lastOwed_ = owed;
        still_ = 0.f;
    }
    if (tapFrames_ > 0 && --tapFrames_ == 0) steering.Stop();  // the lift that pays
    still_ += dt;
    if (still_ >= patience) return Status::Dropped;
    // A lift that came before the body met the zone pays nothing: touch and
    // lift again, as a person would.
    if (!zone_->IsPaying() && tapFrames_ == 0 && still_ >= retap && still_ - dt < retap) {
        steering.Touch();
        tapFrames_ = 2;
    }
    return Status::Running;
}

}  // namespace game
