#include "game/autoplay/gather_goal.h"

#include <limits>
#include <map>

#include "engine/core/runtime.h"
#include "engine/math/vector_ops.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/economy/pickup_item_currency.h"
#include "game/economy/resource_collector.h"
#include "game/items/inventory.h"
#include "game/player/player_tool_manager.h"
#include "game/stations/minable.h"

namespace game {

namespace {
const ItemType* DropType(const Minable& m) {
    auto* p = dynamic_cast<const PickupItem_Currency*>(m.targetDrop.get());
    return p ? p->type : nullptr;
}
}  // namespace

bool GatherGoal::Condition(AutoplayView& view) {
    target_ = {};
    PlayerToolManager* tools = PlayerToolManager::Instance;
    if (!tools) return false;
    // Pieces fly only into a container with room, whatever they weigh.
    if (view.CarriedTotal() >= view.Capacity()) return false;
    // What the open zones still ask for beyond what is held.
    std::map<const ItemType*, int> short_;
    std::vector<ResourceCollector*>& zones = view.FindAll<ResourceCollector>();
    for (ResourceCollector* z : zones) {
        if (!z->HasRequirement() || z->IsFinished() || !z->gameObject()->ActiveInHierarchy()) continue;
        if (z->graphic && !z->graphic->ActiveInHierarchy()) continue;
        Inventory* purse = z->customInventory;
        for (const auto& [type, n] : z->ContainerItems()) {
            const int held = purse ? purse->GetAmount(type) : 0;
            if (n > held) short_[type] = std::max(short_[type], n - held);
        }
    }
    if (short_.empty()) return false;
    std::vector<Minable*>& minables = view.FindAll<Minable>();
    const engine::Vector3 me = view.Position();
    float best = std::numeric_limits<float>::max();
    for (Minable* m : minables) {
        const ItemType* t = DropType(*m);
        if (!t || !short_.count(t) || !m->IsActive() || !tools->HasTool(m->type())) continue;
        const float d = engine::math::Distance(me, m->transform().Position());
        if (d >= best) continue;
        best = d;
        target_ = m;
        type_ = t;
    }
    return static_cast<bool>(target_);
}

void GatherGoal::Begin(AutoplayView& view, Steering& steering) {
    phase_ = Phase::Harvesting;
    still_ = 0.f;
    piece_ = {};
    harvest_.Begin(view, steering, *target_, standOff, standTolerance);
}

PickupItem* GatherGoal::NextPiece(AutoplayView& view) const {
    std::vector<PickupItem_Currency*>& pieces = view.FindAll<PickupItem_Currency>();
    const engine::Vector3 me = view.Position();
    PickupItem* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (PickupItem_Currency* p : pieces) {
        if (p->type != type_ || !p->gameObject()->ActiveInHierarchy()) continue;
        if (engine::math::Distance(p->transform().Position(), harvest_.Centre()) > pickRadius) continue;
        const float d = engine::math::Distance(p->transform().Position(), me);
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

GatherGoal::Status GatherGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    switch (phase_) {
        case Phase::Harvesting: {
            const Status harvest = harvest_.Step(view, steering, dt, patience);
            if (harvest != Status::Finished) return harvest;
            phase_ = Phase::Picking;
            still_ = 0.f;
            return Status::Running;
        }
        case Phase::Picking: {
            if (view.CarriedTotal() >= view.Capacity()) return Status::Finished;
            if (!piece_ || !piece_->gameObject()->ActiveInHierarchy()) {
                // Pieces settle before they can be collected; give the throw time to land.
                if ((still_ += dt) < 0.8f) return Status::Running;
                PickupItem* next = NextPiece(view);
                if (!next) return Status::Finished;
                piece_ = next;
                onPiece_ = 0.f;
                steering.WalkTo(next->transform().Position(), 0.2f);
            }
            switch (steering.Update(view.Position(), view.Camera(), dt)) {
                case Steering::State::Walking:
                    return Status::Running;
                case Steering::State::Arrived:
                    // Standing on a piece that does not come ends the goal:
                    // what was chopped lies there for later.
                    if ((onPiece_ += dt) >= pickPatience) return Status::Finished;
                    return Status::Running;
                default:
                    return Status::Finished;
            }
        }
    }
    return Status::Dropped;
}

}  // namespace game
