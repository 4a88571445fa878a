#pragma once
// A row of points where items grow (a crate of potatoes): each point in use
// holds one item, and a picked item grows again in its place after a delay.
// Workers fetch from it as the provider of the item's type.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"

namespace game {

class PickupItem;
class PickupItem_Item;

class PickupItemSpawner : public engine::Component, public IWorkerStand, public IUnlockable {
public:
    engine::Ref<PickupItem_Item> itemTemplate;
    // Where items grow; each point's parent's first child is that point's stand.
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    // How many points are in use.
    ScriptableProperty<int> Capacity;
    // Seconds before a picked item grows again.
    float SpawnRate = 5.f;
    // Where workers stand, from the spawner's position.
    std::vector<engine::Vector3> _workerPoint;

    PickupItemSpawner() { Capacity.value = 1; }

    int CurrentPointIndex() const { return currentPointIndex; }

    // --- IUnlockable ---
    void Unlock(bool unlock) override;
    void JustUnlocked() override { Unlock(true); }

    // --- IWorkerStand ---
    int TotalFreeSpace() const override { return 0; }
    int ItemCount() const override { return 6; }
    ItemType* Type() const override;
    const std::vector<engine::Vector3>& Stands() const override { return translatedPoints.Get(); }

    void Fields(engine::FieldVisitor& v) override;

private:
    void Initiate();
    void ApplyCapacity(int c);
    void OnPickup(PickupItem* item);
    engine::Routine Spawn(engine::Vector3 position, engine::Quaternion rotation, bool delayed);

    engine::RuntimeOnly<int> currentPointIndex;
    engine::RuntimeOnly<std::vector<engine::Vector3>> translatedPoints;
    engine::RuntimeOnly<bool> initiated;
};

}  // namespace game
