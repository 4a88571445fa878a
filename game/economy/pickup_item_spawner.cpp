#include "game/economy/pickup_item_spawner.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/item_type.h"

namespace game {

ItemType* PickupItemSpawner::Type() const {
    PickupItem_Item* t = itemTemplate.get();
    return t ? t->DropType() : nullptr;
}

void PickupItemSpawner::Unlock(bool unlock) {
    gameObject()->SetActive(unlock);
    if (unlock) Initiate();
}

void PickupItemSpawner::Initiate() {
    // Unlocked twice (restored, then bought): one registration, one subscription.
    if (initiated) return;
    initiated = true;
    translatedPoints.clear();
    for (const engine::Vector3& p : _workerPoint) translatedPoints.push_back(transform().Position() + p);
    if (!AITaskData::AddProvider(this)) {
        ItemType* t = Type();
        engine::Log::Warning("PickupItemSpawner '" + Name() + "': a provider of " +
                             (t ? t->Name : std::string("no type")) + " is already registered");
    }
    ApplyCapacity(Capacity.Value());
    Capacity.AddForUpdate(this, &PickupItemSpawner::ApplyCapacity);
}

void PickupItemSpawner::ApplyCapacity(int c) {
    const int points = static_cast<int>(SpawnPoints.size());
    for (int i = 0; i < points; ++i) {
        engine::Transform* point = SpawnPoints[static_cast<size_t>(i)].get();
        engine::Transform* holder = point ? point->Parent() : nullptr;
        if (engine::Transform* stand = holder ? holder->GetChild(0) : nullptr)
            stand->gameObject()->SetActive(i < c);
    }
    // Points beyond the authored ones do not exist to grow on.
    while (currentPointIndex < std::min(c, points)) {
        engine::Transform* point = SpawnPoints[static_cast<size_t>(currentPointIndex.Get())].get();
        ++currentPointIndex;
        if (point) StartRoutine(Spawn(point->Position(), point->Rotation(), false));
    }
}

engine::Routine PickupItemSpawner::Spawn(engine::Vector3 position, engine::Quaternion rotation, bool delayed) {
    if (delayed) co_await engine::Seconds{SpawnRate};
    PickupItem_Item* templ = itemTemplate.get();
    if (!templ) co_return;
    PickupItem* item = templ->Create(nullptr, position);
    if (!item) co_return;
    item->SetFaceDirection(rotation);
    item->PickupEvent.Add(this, &PickupItemSpawner::OnPickup);
}

void PickupItemSpawner::OnPickup(PickupItem* item) {
    item->PickupEvent.Remove(this, &PickupItemSpawner::OnPickup);
    // Where the item lies now; its own transform is unturned, only its model was.
    StartRoutine(Spawn(item->transform().Position(), item->transform().Rotation(), true));
}

void PickupItemSpawner::Fields(engine::FieldVisitor& v) {
    v.Field("itemTemplate", itemTemplate);
    v.Field("SpawnPoints", SpawnPoints);
    v.Field("Capacity", Capacity);
    v.Field("SpawnRate", SpawnRate);
    v.Field("_workerPoint", _workerPoint);
}

}  // namespace game
