#include "game/economy/resource_collector.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "game/audio/audio_events.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"

namespace game {

void ResourceCollector::Initiate(const std::vector<UnlockResource>& resources,
                                 std::function<void()> CallBack) {
    SetGraphic(true);
    BuyCallBack = std::move(CallBack);
    ItemCounts owed;
    for (const UnlockResource& r : resources) {
        if (!r.type) {
            engine::Log::Error("ResourceCollector on '" + Name() +
                               "': a price line has no item type; it is left out");
            continue;
        }
        auto same = std::find_if(owed.begin(), owed.end(), [&](const auto& e) { return e.first == r.type; });
        if (same != owed.end()) {
            engine::Log::Error(
                "ResourceCollector on '" + Name() + "': " + r.type->Name +
                " is listed twice in the price (expected one line per item type); the counts are added");
            same->second += r.Count;
            continue;
        }
        owed.emplace_back(r.type, r.Count);
    }
    requiredResources.Get() = std::move(owed);
    if (finished) {
        // The player still standing in a finished zone pays the next price on the next lift.
        if (Container* c = currentContainer.get()) {
            c->DepleteEvent.Remove(this, &ResourceCollector::StartDepletion);
            c->DepleteEvent.Add(this, &ResourceCollector::StartDepletion);
        }
    }
    finished = false;
    if (initiated) {
        itemRefresh_.Invoke();
    }
    initiated = true;
    // A payment in progress goes on with the new price.
    if (currentDepletion.IsRunning()) {
        StopRoutine(currentDepletion);
        currentDepletion = StartRoutine(Deplete(currentContainer));
    }
}

void ResourceCollector::Initiate(ItemType* type, int count, std::function<void()> callBack) {
    Initiate(std::vector<UnlockResource>{UnlockResource(type, count)}, std::move(callBack));
}

int* ResourceCollector::Owed(ItemType* type) {
    for (auto& [t, n] : requiredResources)
        if (t == type) return &n;
    return nullptr;
}

int ResourceCollector::LeftAmount(ItemType* type) const {
    for (const auto& [t, n] : requiredResources)
        if (t == type) return n;
    return 0;
}

Inventory* ResourceCollector::PayingInventory(Container* c) const {
    if (customInventory) return customInventory;
    return c ? c->GetInventory() : nullptr;
}

bool ResourceCollector::CanAfford() const {
    if (!HasRequirement()) return false;
    Inventory* inv = PayingInventory(currentContainer.get());
    if (!inv) return false;
    for (const auto& [t, n] : requiredResources)
        if (n > 0 && !inv->Has(t, n)) return false;
    return true;
}

bool ResourceCollector::AllPaid() const {
    return std::all_of(requiredResources.begin(), requiredResources.end(),
                       [](const auto& e) { return e.second <= 0; });
}

void ResourceCollector::Finished() {
    if (Container* c = currentContainer.get())
        c->DepleteEvent.Remove(this, &ResourceCollector::StartDepletion);
    finished = true;
    StopAllRoutines();
    currentDepletion.Reset();
    SetGraphic(false);
    Invoke("Close", kCloseDelay);
}

void ResourceCollector::Close() {
    // The owner learns of the purchase before the displays fold up.
    std::function<void()> cb = BuyCallBack.Get();
    if (cb) cb();
    containerCollapse_.Invoke();
}

void ResourceCollector::StartDepletion(bool Deplete_) {
    if (!Deplete_) {
        StopPaying();
        return;
    }
    // One payment at a time: a second lift goes on with the one running.
    if (currentDepletion.IsRunning()) return;
    if (!HasRequirement() || finished || !IsActiveAndEnabled()) return;
    currentDepletion = StartRoutine(Deplete(currentContainer));
}

void ResourceCollector::StopPaying() {
    StopRoutine(currentDepletion);
    currentDepletion.Reset();
}

engine::Routine ResourceCollector::Deplete(engine::Ref<Container> c) {
    std::vector<ItemType*> keys;
    for (const auto& [t, n] : requiredResources) keys.push_back(t);
    Inventory* inv = PayingInventory(c.get());
    for (int tick = 0;; ++tick) {
        // Towards zero, and never below: a curve under 0 pays nothing rather than paying back.
        double v = std::trunc(static_cast<double>(vpcCurve.Evaluate(static_cast<float>(tick))));
        int perTick = static_cast<int>(std::clamp(v, 0.0, static_cast<double>(INT_MAX)));
        for (ItemType* k : keys) {
            int* owed = Owed(k);
            if (!owed || !inv) continue;
            // Never more than is owed, held, or the curve allows; never a negative lot.
            int lot = std::min({perTick, inv->GetAmount(k), *owed});
            if (lot <= 0) continue;
            if (!inv->Use(k, lot)) continue;
            *owed -= lot;
            PayLot(c.get(), k, lot);
            inventoryUpdate_.Invoke(k, *owed);
        }
        if (AllPaid()) {
            Finished();
            co_return;
        }
        co_await engine::Seconds{cashSpawnRate};
        ItemDropEvent.Invoke();
    }
}

void ResourceCollector::PayLot(Container* c, ItemType* type, int) {
    engine::Transform* centre = collectPoint.get();
    engine::Vector3 at = centre ? centre->Position() : transform().Position();
    float angle = static_cast<float>(engine::Random::Int(-180, 179));
    engine::Vector3 dir = engine::math::Rotate(engine::math::AngleAxis(angle, engine::kUp), engine::kForward);
    engine::Vector3 spot = at + dir * collectRadius * engine::Random::Range(0.6f, 1.f);
    // One flying item stands for the whole lot.
    if (ItemTransfer* templ = ItemTransfer::DropOf(type)) {
        engine::Vector3 from = c ? c->BasePos() : transform().Position();
        engine::Ref<ParticlePool> effect = dropPS;
        templ->Create(from, spot, [effect, spot](ItemTransfer* model) {
            if (ParticlePool* ps = effect.get()) ps->Play(spot, -1.f, true);
            model->DeactivateObject();
        });
    }
    if (cashDrop_sfx) cashDrop_sfx->PlayClip(spot);
}

void ResourceCollector::Enter(Container* c) {
    if (!c || !c->IsPickupAllowed || !IsActiveAndEnabled()) return;
    if (c == currentContainer.get()) return;
    Forget();
    currentContainer = engine::Ref<Container>(c);
    if (!finished) c->DepleteEvent.Add(this, &ResourceCollector::StartDepletion);
}

void ResourceCollector::Exit(Container* c) {
    if (!c || c != currentContainer.get()) return;
    Forget();
}

void ResourceCollector::Forget() {
    StopPaying();
    if (Container* c = currentContainer.get())
        c->DepleteEvent.Remove(this, &ResourceCollector::StartDepletion);
    currentContainer = engine::Ref<Container>();
}

void ResourceCollector::Disabled() {
    Forget();
}

void ResourceCollector::TriggerEntered(engine::Collider& other) {
    if (Container* c = Container::Of(other)) Enter(c);
}

void ResourceCollector::TriggerExited(engine::Collider& other) {
    if (Container* c = Container::Of(other)) Exit(c);
}

void ResourceCollector::SetGraphic(bool shown) {
    if (engine::GameObject* g = graphic.get()) g->SetActive(shown);
}

void ResourceCollector::Fields(engine::FieldVisitor& v) {
    v.Field("cashSpawnRate", cashSpawnRate);
    v.Field("collectRadius", collectRadius);
    v.Field("collectPoint", collectPoint);
    v.Field("cashDrop_sfx", cashDrop_sfx);
    v.Field("dropPS", dropPS);
    v.Field("vpcCurve", vpcCurve);
    v.Field("panelAnim", panelAnim);
    v.Field("graphic", graphic);
    v.Field("customInventory", customInventory);
    ItemDropEvent.VisitField(v, "ItemDropEvent");
}

void ResourceCollector::Operations(engine::OperationTable& ops) {
    ops.Add("Close", &ResourceCollector::Close);
}

}  // namespace game
