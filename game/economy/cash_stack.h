#pragma once
// Money lying next to a station: thrown cash pieces stand in a neat grid,
// one per cell, and what arrives once every cell is taken is kept as a
// number. The player walks in and collects the lot, one piece per tick.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/physics/collider.h"
#include "game/core/particle_pool.h"
#include "game/items/grid_space.h"

namespace game {

class Collectible;
class Inventory;
class PickupItem_Cash;
class SaveKey;
class ScriptableTransform;

class CashStack : public engine::Component {
public:
    engine::Vector3Int cellsCount{2, 5, 2};
    engine::Vector3 size{0.45f, 0.1f, 0.3f};
    // Seconds between collected pieces, for a small stack.
    float depleteRate = 0.05f;
    engine::Ref<PickupItem_Cash> cashTemplate;
    // The icon that flies to the money counter for each collected piece.
    engine::Ref<Collectible> cashUICollectible;
    // Where collected money flies to on screen.
    ScriptableTransform* cashCollectPoint = nullptr;
    engine::Ref<SaveKey> cashKey;
    Inventory* currencyInventory = nullptr;
    // When false the stack never reports itself full.
    bool hasCapacity = true;
    engine::Ref<engine::Collider> col;
    engine::Ref<ParticlePool> ps;

    // Run-time state.
    engine::RuntimeOnly<GridSpace> Space;
    // The visible pieces, last added on top.
    engine::RuntimeOnly<std::vector<engine::Ref<PickupItem_Cash>>> Cashes;
    engine::RuntimeOnly<engine::RoutineHandle> CurrentDeplete;
    engine::Event<> OnStackDeplete;
    engine::Event<> OnStackAdd;
    // Everything held: the visible pieces and the surplus.
    engine::RuntimeOnly<int> CashAmount;
    engine::RuntimeOnly<int> MaxCount;
    // The value that arrived while every cell was taken.
    engine::RuntimeOnly<int> StoredAmount;
    // The cell the next piece is thrown to.
    engine::RuntimeOnly<int> PosIndex;

    // The world position of the next cell to throw to; each call moves on
    // one cell, up to the last.
    engine::Vector3 GetPos();
    virtual void AddCash(PickupItem_Cash* target);
    bool hasSpace() const { return !hasCapacity || ShownCount() < MaxCount; }
    int Capacity() const;
    int AccumulatedAmount() const { return CashAmount; }
    engine::Vector3 CenterPoint() const;
    void ActivateCollider(bool active);

    int ShownCount() const { return static_cast<int>(Cashes.size()); }
    bool IsCollecting() const { return CurrentDeplete.IsRunning(); }
    // The preference key of this stack's money; empty without a cashKey.
    std::string StackKey() const;

    void Created() override;
    void Started() override;
    void Tick() override;
    void TriggerEntered(engine::Collider& other) override;
    void TriggerStayed(engine::Collider& other) override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("ActivateCollider", &CashStack::ActivateCollider);
        ops.Add("Sparkle", &CashStack::Sparkle);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void TryCollect(engine::Collider& other);
    engine::Routine Deplete();
    void Restore();
    void Save();
    void Sparkle();
    void AddDevCash();
    PickupItem_Cash* NewPiece(engine::Vector3 from, engine::Vector3 to, int value);
    engine::RuntimeOnly<bool> restored;
    engine::RuntimeOnly<std::string> savedKey;  // StackKey() as restored
};

}  // namespace game
