#include "game/autoplay/carry_goal.h"

#include <algorithm>
#include <vector>

#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/staff.h"
#include "game/autoplay/steering.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/hoarder_filler.h"

namespace game {

bool CarryGoal::Condition(AutoplayView& view) {
    provider_ = {};
    receiver_ = {};
    const int capacity = view.Capacity();
    const int room = capacity - view.CarriedTotal();
    std::vector<ItemHoarder*>& all = view.FindAll<ItemHoarder>();
    int bestFree = 0;
    ItemHoarder* onlyFrom = onlyProvider.get();
    ItemHoarder* onlyTo = onlyReceiver.get();
    for (ItemHoarder* r : all) {
        if (onlyTo ? r != onlyTo : onlyFrom ? (r == onlyFrom || r->Type() != onlyFrom->Type()) : r->type != receivers_)
            continue;
        if (!r->isActive() || !r->Type()) continue;
        if (onlyForSeatedHungry && !SeatedHungryAt(view, *r)) continue;
        // The workers carry there, unless the bot already holds some: those it hands over itself.
        if (StaffFills(view, *r) && view.Carried(r->Type()) == 0) continue;
        const int free = r->FreeSpace();
        if (free <= bestFree) continue;
        auto* filler = AutoplayView::ZoneOf<HoarderFiller>(*r);
        if (!filler || !AutoplayView::ZoneOpen(*filler)) continue;
        std::optional<engine::Vector3> drop = view.CachedStandPoint(*filler, zoneMargin);
        if (!drop) continue;
        const int carried = view.Carried(r->Type());
        ItemHoarder* source = nullptr;
        engine::Vector3 pick{0.f};
        if (room > 0) {
            for (ItemHoarder* p : all) {
                if (onlyFrom ? p != onlyFrom : p->type != HoarderType::Provider) continue;
                if (p->Type() != r->Type() || !p->isActive() || p->ItemCount() <= 0) continue;
                auto* emptier = AutoplayView::ZoneOf<HoarderEmptier>(*p);
                if (!emptier || !AutoplayView::ZoneOpen(*emptier)) continue;
                if (std::optional<engine::Vector3> at = view.CachedStandPoint(*emptier, zoneMargin)) {
                    source = p;
                    pick = *at;
                    break;
                }
            }
        }
        // Nothing to fetch and nothing on the back: this receiver waits.
        if (!source && carried == 0) continue;
        if (onlyFrom && !source) continue;
        bestFree = free;
        receiver_ = r;
        receiverPoint_ = *drop;
        provider_ = source;
        providerPoint_ = pick;
    }
    return static_cast<bool>(receiver_);
}

void CarryGoal::Begin(AutoplayView& view, Steering& steering) {
    const ItemType* type = receiver_->Type();
    // Fetch no more than the receiver takes: a person leaves the zone then.
    want_ = std::min(receiver_->FreeSpace(), view.Carried(type) + view.Capacity() - view.CarriedTotal());
    delivered_ = 0;
    idle_ = 0.f;
    lastCarried_ = view.Carried(type);
    if (provider_ && view.Carried(type) < want_) {
        phase_ = Phase::ToProvider;
        steering.WalkTo(providerPoint_, standTolerance);
    } else {
        phase_ = Phase::ToReceiver;
        steering.WalkTo(receiverPoint_, standTolerance);
    }
}

CarryGoal::Status CarryGoal::Walk(AutoplayView& view, Steering& steering, float dt, Phase then) {
    switch (steering.Update(view.Position(), view.Camera(), dt)) {
        case Steering::State::Arrived:
            phase_ = then;
            idle_ = 0.f;
            return Status::Running;
        case Steering::State::Unreachable:
        case Steering::State::Idle:
            return Status::Dropped;
        default:
            return Status::Running;
    }
}

CarryGoal::Status CarryGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!receiver_ || !receiver_->isActive()) return Status::Dropped;
    const ItemType* type = receiver_->Type();
    const int carried = view.Carried(type);
    if (carried != lastCarried_) {
        if (carried < lastCarried_ && (phase_ == Phase::AtReceiver || phase_ == Phase::ToReceiver))
            delivered_ += lastCarried_ - carried;
        lastCarried_ = carried;
        idle_ = 0.f;
    }
    switch (phase_) {
        case Phase::ToProvider:
            if (!provider_) return Status::Dropped;
            if (carried >= want_) {
                phase_ = Phase::ToReceiver;
                steering.WalkTo(receiverPoint_, standTolerance);
                return Status::Running;
            }
            return Walk(view, steering, dt, Phase::AtProvider);
        case Phase::AtProvider: {
            idle_ += dt;
            const bool full = view.CarriedTotal() >= view.Capacity();
            const bool dry = !provider_ || provider_->ItemCount() <= 0;
            if (carried >= want_ || full || dry || idle_ >= standPatience) {
                if (carried == 0) return Status::Dropped;
                if (full && receiver_->FreeSpace() > carried) view.NoteFullLoad();
                phase_ = Phase::ToReceiver;
                steering.WalkTo(receiverPoint_, standTolerance);
            }
            return Status::Running;
        }
        case Phase::ToReceiver:
            return Walk(view, steering, dt, Phase::AtReceiver);
        case Phase::AtReceiver:
            idle_ += dt;
            if (carried == 0 || !receiver_->HasSpace() || idle_ >= standPatience)
                return delivered_ > 0 ? Status::Finished : Status::Dropped;
            return Status::Running;
    }
    return Status::Running;
}

}  // namespace game
