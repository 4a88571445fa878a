#include "game/autoplay/hunt_goal.h"

#include <algorithm>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/math/vector_ops.h"
#include "engine/physics/collider.h"
#include "game/autoplay/autoplay_view.h"
#include "game/autoplay/staff.h"
#include "game/autoplay/steering.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/economy/resource_collector.h"
#include "game/items/hoarder_emptier.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/player/player_state_swap.h"

namespace game {

namespace {
// A stockpile that hands the type out now.
bool Provided(const std::vector<ItemHoarder*>& all, const ItemType* type) {
    for (ItemHoarder* p : all) {
        if (p->type != HoarderType::Provider || p->Type() != type || !p->isActive() || p->ItemCount() <= 0)
            continue;
        auto* emptier = AutoplayView::ZoneOf<HoarderEmptier>(*p);
        if (emptier && emptier->IsEnabled()) return true;
    }
    return false;
}
}  // namespace

bool HuntGoal::Condition(AutoplayView& view) {
    target_ = {};
    const int room = view.Capacity() - view.CarriedTotal();
    if (room <= 0) return false;
    std::vector<ItemHoarder*>& all = view.FindAll<ItemHoarder>();
    std::vector<ResourceCollector*>& zones = view.FindAll<ResourceCollector>();
    const engine::Vector3 me = view.Position();
    float best = std::numeric_limits<float>::max();
    // Only what animals drop can be hunted: look at those types alone.
    for (const auto& [type, spawner] : AnimalSpawner::spawners().entries) {
        AnimalSpawner* s = spawner.get();
        if (!type || !s || !s->gameObject()->ActiveInHierarchy()) continue;
        if (onlyType ? type != onlyType : Provided(all, type)) continue;
        int need = onlyType ? onlyCount : 0;
        if (!onlyType) {
            // What stations and open pay zones still need beyond what is carried.
            // A hired hunter shoots for the stations; the bot still does for pay zones.
            for (ItemHoarder* r : all)
                if (r->type == HoarderType::Factory && r->isActive() && r->Type() == type && !StaffHunts(view, *r))
                    need = std::max(need, r->FreeSpace() - view.Carried(type));
            for (ResourceCollector* z : zones) {
                if (!z->HasRequirement() || z->IsFinished() || !z->gameObject()->ActiveInHierarchy()) continue;
                Inventory* purse = z->customInventory;
                for (const auto& [t, n] : z->ContainerItems())
                    if (t == type) need = std::max(need, n - (purse ? purse->GetAmount(t) : 0) - view.Carried(t));
            }
        }
        if (need <= 0) continue;
        for (const engine::Ref<Animal>& a : s->currentAnimals()) {
            Animal* animal = a.get();
            if (!animal || !animal->IsLiving() || !animal->gameObject()->ActiveInHierarchy()) continue;
            const float d = engine::math::Distance(me, animal->transform().Position());
            if (d >= best) continue;
            best = d;
            target_ = animal;
            type_ = type;
            want_ = std::min(need, room);
        }
    }
    return static_cast<bool>(target_);
}

Animal* HuntGoal::Nearest(AutoplayView& view) const {
    const engine::Vector3 me = view.Position();
    Animal* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& [dropType, spawner] : AnimalSpawner::spawners().entries) {
        AnimalSpawner* s = spawner.get();
        if (dropType != type_ || !s || !s->gameObject()->ActiveInHierarchy()) continue;
        for (const engine::Ref<Animal>& a : s->currentAnimals()) {
            Animal* animal = a.get();
            if (!animal || !animal->IsLiving() || !animal->gameObject()->ActiveInHierarchy()) continue;
            const float d = engine::math::Distance(me, animal->transform().Position());
            if (d < bestD) {
                bestD = d;
                best = animal;
            }
        }
    }
    return best;
}

void HuntGoal::Begin(AutoplayView& view, Steering& steering) {
    startCarried_ = view.Carried(type_);
    elapsed_ = 0.f;
    sinceLook_ = 0.f;
    lootWait_ = 0.f;
    walking_ = false;
    Approach(view, steering);
}

void HuntGoal::Approach(AutoplayView& view, Steering& steering) {
    const engine::Vector3 me = view.Position();
    const engine::Vector3 at = target_->transform().Position();
    engine::Vector3 away = me - at;
    away.y = 0.f;
    if (engine::math::Magnitude(away) <= reach) {
        // Close enough: stand still and let the bow work.
        if (walking_) steering.Stop();
        walking_ = false;
        return;
    }
    engine::Vector3 point = at + engine::math::Normalize(away) * (reach * 0.8f);
    // The bow comes out only beyond the border, so the stand point lies there.
    for (PlayerStateSwap* b : view.FindAll<PlayerStateSwap>()) {
        const float limit = b->transform().Position().z - borderMargin;
        if (at.z < b->transform().Position().z) point.z = std::min(point.z, limit);
    }
    steering.WalkTo(point, 0.5f);
    walking_ = true;
}

HuntGoal::Status HuntGoal::Step(AutoplayView& view, Steering& steering, float dt) {
    elapsed_ += dt;
    const int gained = view.Carried(type_) - startCarried_;
    const bool done = gained >= want_ || view.CarriedTotal() >= view.Capacity();
    if (done || elapsed_ >= patience) {
        steering.Stop();
        return gained > 0 ? Status::Finished : Status::Dropped;
    }
    if (!target_ || !target_->IsLiving()) {
        Animal* next = Nearest(view);
        if (!next) {
            // The last one's loot may still be on its way: wait for it a moment.
            if (walking_) steering.Stop();
            walking_ = false;
            lootWait_ += dt;
            if (lootWait_ < lootPatience) return Status::Running;
            return gained > 0 ? Status::Finished : Status::Dropped;
        }
        target_ = next;
        sinceLook_ = followEvery;
    }
    lootWait_ = 0.f;
    sinceLook_ += dt;
    if (sinceLook_ >= followEvery) {
        sinceLook_ = 0.f;
        Approach(view, steering);
    }
    if (walking_) {
        switch (steering.Update(view.Position(), view.Camera(), dt)) {
            case Steering::State::Walking:
                break;
            case Steering::State::Arrived:
                walking_ = false;
                break;
            default:
                // An unreachable animal is looked at again at the next look.
                walking_ = false;
                break;
        }
    }
    return Status::Running;
}

}  // namespace game
