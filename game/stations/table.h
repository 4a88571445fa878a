#pragma once
// A station where customers eat: a food stockpile, seats handed out first
// come first served, and stand points where customers wait for a seat.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/ring_queue.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/interfaces.h"

namespace game {

class ItemHoarder;
class ItemType;
class PointHolder;
class SitPoint;

class Table : public engine::Component, public IUnlockable {
public:
    engine::Ref<PointHolder> customerStandPoint;
    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<SitPoint>> defaultSits;
    std::vector<engine::Ref<SitPoint>> upgradeSits;
    engine::Ref<ItemHoarder> tableFood;

    engine::Event<> UnlockEvent;
    engine::Event<> SitUpdateEvent;

    ItemType* Type() const;
    // Food a customer can have here soon: on the counter, and ready at the
    // station that makes it.
    int FoodInLine() const;
    engine::Vector3 position() const { return transform().Position(); }
    bool HasSit() const { return !sits.empty(); }
    bool IsUnlocked() const { return unlocked; }
    bool IsReady() const { return ready; }
    // Whether the seat waits in the free queue.
    bool IsFree(const SitPoint* sit) const;
    // Every seat in use, default seats first.
    std::vector<SitPoint*> Seats() const;
    // The same, without a copy (entries may be gone).
    const std::vector<engine::Ref<SitPoint>>& SeatsInUse() const { return inUse.Get(); }

    // --- IUnlockable ---
    void Unlock(bool unlock) override;
    void JustUnlocked() override { Unlock(true); }

    void SetAsReady();
    // The next free seat; none when there is none (check HasSit first).
    SitPoint* GetSit();
    engine::Vector3 GetStandPoint();

    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    void Initiate();
    void Upgrade();
    void InitSit(SitPoint* sit);
    void OnTrashClean(SitPoint* sit);

    engine::RuntimeOnly<engine::RingQueue<engine::Ref<SitPoint>>> sits;
    engine::RuntimeOnly<std::vector<engine::Ref<SitPoint>>> inUse;
    engine::RuntimeOnly<bool> unlocked;
    engine::RuntimeOnly<bool> ready;
};

}  // namespace game
