#include "game/autoplay/fetch_material_goal.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/vector_ops.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/steering.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/hoarder_filler.h"
#include "game/items/item_hoarder.h"
#include "game/player/player_tool_manager.h"
#include "game/stations/minable.h"

namespace game {

namespace {
const ItemType* DropType(const Minable& m) {
    auto* p = dynamic_cast<const PickupItem_Item*>(m.targetDrop.get());
    return p ? p->type : nullptr;
}
bool Loose(const PickupItem_Item& p) {
    return p.gameObject()->ActiveInHierarchy() && !p.IsPicked() && !p.IsThrown();
}
}  // namespace

PickupItem_Item* FetchMaterialGoal::NearestPiece(AutoplayView& view, const engine::Vector3* around) const {
    std::vector<PickupItem_Item*>& pieces = view.FindAll<PickupItem_Item>();
    const engine::Vector3 me = view.Position();
    PickupItem_Item* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (PickupItem_Item* p : pieces) {
        if (p->type != type_ || !Loose(*p)) continue;
        if (around && engine::math::Distance(p->position(), *around) > pickRadius) continue;
        const float d = engine::math::Distance(p->position(), me);
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    return best;
}

Minable* FetchMaterialGoal::NearestPlant(AutoplayView& view) const {
    PlayerToolManager* tools = PlayerToolManager::Instance;
    if (!tools) return nullptr;
    std::vector<Minable*>& plants = view.FindAll<Minable>();
    const engine::Vector3 me = view.Position();
    Minable* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (Minable* m : plants) {
        if (DropType(*m) != type_ || !m->IsActive() || !tools->HasTool(m->type())) continue;
        const float d = engine::math::Distance(me, m->transform().Position());
        if (d < bestD) {
            bestD = d;
            best = m;
        }
    }
    return best;
}

bool FetchMaterialGoal::Condition(AutoplayView& view) {
    type_ = nullptr;
    piece_ = {};
    plant_ = {};
    if (view.CarriedTotal() >= view.Capacity()) return false;
    std::vector<ItemHoarder*>& all = view.FindAll<ItemHoarder>();
    // The emptiest station first, so that one which empties fast does not
    // keep the others waiting for ever.
    std::vector<ItemHoarder*>& waiting = view.Scratch<ItemHoarder>(1);
    waiting.clear();
    for (ItemHoarder* r : all) {
        if (r->type != HoarderType::Factory || !r->isActive() || !r->Type() || r->FreeSpace() <= 0) continue;
        auto* filler = AutoplayView::ZoneOf<HoarderFiller>(*r);
        if (!filler || !filler->IsEnabled()) continue;
        // Something stocks it: the carry goal fetches from there.
        bool stocked = false;
        for (ItemHoarder* p : all)
            stocked =
                stocked || (p->type == HoarderType::Provider && p->Type() == r->Type() && p->isActive());
        if (!stocked) waiting.push_back(r);
    }
    // A stable insertion sort in place: std::stable_sort takes a heap buffer
    // each call, and the list is a handful of stations.
    auto emptier = [](ItemHoarder* a, ItemHoarder* b) {
        return a->ItemCount() * std::max(b->Max(), 1) < b->ItemCount() * std::max(a->Max(), 1);
    };
    for (size_t i = 1; i < waiting.size(); ++i)
        for (size_t j = i; j > 0 && emptier(waiting[j], waiting[j - 1]); --j) std::swap(waiting[j], waiting[j - 1]);
    for (ItemHoarder* r : waiting) {
        if (r->ItemCount() > onlyBelowShare * r->Max()) continue;
        const int want = std::min(r->FreeSpace(), view.Capacity());
        if (view.Carried(r->Type()) >= want) continue;
        type_ = r->Type();
        want_ = want;
        if (PickupItem_Item* p = NearestPiece(view, nullptr)) {
            piece_ = p;
            return true;
        }
        if (Minable* m = NearestPlant(view)) {
            plant_ = m;
            return true;
        }
    }
    type_ = nullptr;
    return false;
}

void FetchMaterialGoal::Begin(AutoplayView& view, Steering& steering) {
    still_ = 0.8f;
    if (piece_) {
        phase_ = Phase::ToPiece;
        steering.WalkTo(piece_->position(), 0.2f);
        return;
    }
    phase_ = Phase::Harvesting;
    // The work's first patience counts from the piece wait set above.
    harvest_.Begin(view, steering, *plant_, standOff, standTolerance, still_);
}

FetchMaterialGoal::Status FetchMaterialGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    const bool enough = view.Carried(type_) >= want_ || view.CarriedTotal() >= view.Capacity();
    switch (phase_) {
        case Phase::ToPiece:
        case Phase::Picking: {
            if (enough) return Status::Finished;
            if (!piece_ || !Loose(*piece_)) {
                // Thrown pieces settle before they can be taken; give them time to land.
                if (phase_ == Phase::Picking && (still_ += dt) < 0.8f) return Status::Running;
                PickupItem_Item* next = NearestPiece(view, phase_ == Phase::Picking ? &harvest_.Centre() : nullptr);
                if (!next) return Status::Finished;
                piece_ = next;
                still_ = 0.8f;
                steering.WalkTo(next->position(), 0.2f);
            }
            switch (steering.Update(view.Position(), view.Camera(), dt)) {
                case Steering::State::Walking:
                    return Status::Running;
                case Steering::State::Arrived:
                    // Standing on a piece that will not come: try the next one later.
                    return (still_ += dt) >= 0.8f + patience ? Status::Dropped : Status::Running;
                default:
                    return Status::Dropped;
            }
        }
        case Phase::Harvesting: {
            const Status harvest = harvest_.Step(view, steering, dt, patience);
            if (harvest != Status::Finished) return harvest;
            phase_ = Phase::Picking;
            piece_ = {};
            still_ = 0.f;
            return Status::Running;
        }
    }
    return Status::Dropped;
}

}  // namespace game
