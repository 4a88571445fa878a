#include "game/autoplay/collect_cash_goal.h"

#include <vector>

#include "engine/core/runtime.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/economy/cash_stack.h"
#include "game/economy/pickup_item_cash.h"
#include "game/economy/resource_collector.h"
#include "game/items/inventory.h"

namespace game {

bool CollectCashGoal::Condition(AutoplayView& view) {
    // Standing in a stack collects whatever lands; the goal is for walking to one.
    stack_ = {};
    std::vector<CashStack*>& stacks = view.FindAll<CashStack>();
    int best = 0;
    for (CashStack* s : stacks) {
        if (onlyStack && s != onlyStack.get()) continue;
        if (s->AccumulatedAmount() <= best || s->ShownCount() == 0 || !s->gameObject()->ActiveInHierarchy()) continue;
        if (s->ShownCount() < worthPieces && s->hasSpace()) continue;
        if (onlyWhenNeeded && !Needed(view, *s)) continue;
        if (s->col && !s->col->IsEnabled()) continue;
        std::optional<engine::Vector3> at = view.CachedStandPoint(*s, 0.2f);
        if (!at) continue;
        best = s->AccumulatedAmount();
        stack_ = s;
        point_ = *at;
    }
    return static_cast<bool>(stack_);
}

bool CollectCashGoal::Needed(AutoplayView& view, const CashStack& stack) {
    if (!stack.hasSpace()) return true;
    Inventory* purse = stack.currencyInventory;
    ItemType* money = stack.cashTemplate ? stack.cashTemplate->ItemType : nullptr;
    if (!purse || !money) return false;
    const int held = purse->GetAmount(money);
    std::vector<ResourceCollector*>& zones = view.FindAll<ResourceCollector>();
    for (ResourceCollector* z : zones) {
        if (!z->HasRequirement() || z->IsFinished() || !z->gameObject()->ActiveInHierarchy()) continue;
        const int owed = z->LeftAmount(money);
        if (owed > held && owed <= held + stack.AccumulatedAmount()) return true;
    }
    return false;
}

void CollectCashGoal::Begin(AutoplayView&, Steering& steering) {
    arrived_ = collected_ = false;
    waited_ = 0.f;
    steering.WalkTo(point_, standTolerance);
}

CollectCashGoal::Status CollectCashGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    if (!stack_) return Status::Dropped;
    if (stack_->IsCollecting()) collected_ = true;
    // The walk-in starts a collection, which runs to the end on its own.
    if (collected_ && !stack_->IsCollecting() && stack_->ShownCount() == 0) return Status::Finished;
    if (!arrived_) {
        switch (steering.Update(view.Position(), view.Camera(), dt)) {
            case Steering::State::Arrived:
                arrived_ = true;
                break;
            case Steering::State::Walking:
                return Status::Running;
            default:
                return collected_ ? Status::Running : Status::Dropped;
        }
    }
    if (!collected_ && (waited_ += dt) >= patience) return Status::Dropped;
    return Status::Running;
}

}  // namespace game
