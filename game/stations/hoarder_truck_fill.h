#pragma once
// A delivery stockpile fed by a truck: the truck drives up full, unloads
// item by item while the stockpile has room, drives off when empty and comes
// back after a while with a new load.
#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"
#include "game/items/item_hoarder.h"

namespace game {

class ItemType;

class HoarderTruckFill : public engine::Component, public IUnlockable {
public:
    // How far a locked truck is put out of the way, along its own forward axis.
    static constexpr float kLockedDistance = 30.f;
    static constexpr float kUnloadDelay = 0.6f;
    static constexpr float kLeaveDelay = 1.f;

    enum class TruckState { Idle, Coming, Parked, Away, Locked };

    bool fillAtStart = false;
    ScriptableProperty<float> truckDuration;
    float dropRate = 0.2f;
    engine::Ref<engine::ClipPlayer> truck;
    engine::Ref<ItemHoarder> truckBack;
    bool locked = false;

    HoarderTruckFill() { truckDuration.value = 18.f; }

    ItemType* type() const;
    ItemHoarder* Hoarder() const { return hoarder.get(); }
    TruckState State() const { return state; }
    // "idle", "coming", "parked", "leaving", "away" or "locked".
    std::string StateName() const;
    // Items the truck has put into the stockpile so far.
    int Delivered() const { return delivered; }

    // --- IUnlockable ---
    void Unlock(bool unlock) override;
    void JustUnlocked() override;

    void Lock(bool locked);
    void OnTruckReach();
    void BringTruck();
    void SendTruck();
    void DropItems();

    void Created() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("Lock", &HoarderTruckFill::Lock);
        ops.Add("OnTruckReach", &HoarderTruckFill::OnTruckReach);
        ops.Add("BringTruck", &HoarderTruckFill::BringTruck);
        ops.Add("SendTruck", &HoarderTruckFill::SendTruck);
        ops.Add("DropItems", &HoarderTruckFill::DropItems);
        ops.Add("JustUnlocked", &HoarderTruckFill::JustUnlocked);
    }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("fillAtStart", fillAtStart);
        v.Field("truckDuration", truckDuration);
        v.Field("dropRate", dropRate);
        v.Field("truck", truck);
        v.Field("truckBack", truckBack);
        v.Field("locked", locked);
    }

private:
    void Initiate();
    void FillHoarder(ItemHoarder* target, bool setParent);
    void onItemUse();
    void OnClipEnd(const std::string& name);
    engine::Routine Unload();
    // Stops whatever drives the truck and cancels the cycle's pending steps.
    void Halt();

    engine::RuntimeOnly<engine::Ref<ItemHoarder>> hoarder;
    engine::RuntimeOnly<engine::RoutineHandle> currentDrop;
    TruckState state = TruckState::Idle;
    bool listening = false;
    // The truck stands kLockedDistance out of the way, put there by a lock.
    bool pushedAway = false;
    int delivered = 0;
};

}  // namespace game
