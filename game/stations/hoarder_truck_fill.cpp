#include "game/stations/hoarder_truck_fill.h"

#include <vector>

#include "game/items/item_transfer.h"
#include "game/items/item_type.h"

namespace game {

void HoarderTruckFill::Created() {
    std::vector<ItemHoarder*> found;
    GetComponentsInChildren(found, true);
    for (ItemHoarder* h : found) {
        // The truck's own load may sit among the children too.
        if (h != truckBack.get()) {
            hoarder = engine::Ref<ItemHoarder>(h);
            break;
        }
    }
    if (!hoarder) {
        SetEnabled(false);
        return;
    }
    if (truck) truck->OnClipEnd.Add(this, &HoarderTruckFill::OnClipEnd);
}

ItemType* HoarderTruckFill::type() const {
    return hoarder ? hoarder->Type() : nullptr;
}

std::string HoarderTruckFill::StateName() const {
    switch (state) {
        case TruckState::Idle:
            return "idle";
        case TruckState::Coming:
            return "coming";
        case TruckState::Parked:
            return "parked";
        case TruckState::Away:
            return truck && truck->IsPlaying("Truck_Go") ? "leaving" : "away";
        case TruckState::Locked:
            return "locked";
    }
    return "idle";
}

void HoarderTruckFill::Unlock(bool unlock) {
    if (unlock) Initiate();
}

void HoarderTruckFill::JustUnlocked() {
    Initiate();
}

void HoarderTruckFill::Initiate() {
    // Switched off for want of a stockpile: there is nothing to deliver to.
    if (!IsEnabled() || !hoarder) return;
    hoarder->Initiate();
    if (locked) {
        Lock(true);
        return;
    }
    if (fillAtStart) FillHoarder(hoarder.get(), false);
    BringTruck();
}

void HoarderTruckFill::FillHoarder(ItemHoarder* target, bool setParent) {
    if (!target) return;
    ItemTransfer* templ = ItemTransfer::DropOf(target->Type());
    if (!templ) return;
    for (int n = target->Max() - target->ItemCount(); n > 0; --n) {
        ItemTransfer* model = templ->Create(transform().Position(), engine::Vector3(0.f, 0.f, 1.f));
        if (!model) return;
        if (!target->AddItem(model, false, 1.f)) {
            model->DeactivateObject();
            return;
        }
        if (setParent) model->transform().SetParent(&target->transform(), true);
    }
}

void HoarderTruckFill::Halt() {
    CancelInvoke("BringTruck");
    CancelInvoke("DropItems");
    CancelInvoke("SendTruck");
    StopRoutine(currentDrop);
    if (listening && hoarder) hoarder->ItemUseEvent.Remove(this, &HoarderTruckFill::onItemUse);
    listening = false;
    if (truck) truck->Stop();
}

void HoarderTruckFill::Lock(bool lock) {
    if (!IsEnabled() || !hoarder) return;
    locked = lock;
    if (lock) {
        // Out of the way once, with nothing else moving it meanwhile.
        Halt();
        state = TruckState::Locked;
        if (truck && !pushedAway) {
            engine::Transform& t = truck->transform();
            t.SetPosition(t.Position() + t.Forward() * kLockedDistance);
            pushedAway = true;
        }
        return;
    }
    if (state != TruckState::Locked) return;
    if (truck && pushedAway) {
        engine::Transform& t = truck->transform();
        t.SetPosition(t.Position() - t.Forward() * kLockedDistance);
        pushedAway = false;
    }
    state = TruckState::Away;
    Invoke("BringTruck", kUnloadDelay);
}

void HoarderTruckFill::BringTruck() {
    if (locked || !hoarder) return;
    FillHoarder(truckBack.get(), true);
    state = TruckState::Coming;
    if (!truck || !truck->Play("Truck_Come")) OnTruckReach();
}

void HoarderTruckFill::OnClipEnd(const std::string& name) {
    if (name == "Truck_Come" && state == TruckState::Coming) OnTruckReach();
}

void HoarderTruckFill::OnTruckReach() {
    if (state != TruckState::Coming) return;
    state = TruckState::Parked;
    onItemUse();
    if (!listening && hoarder) {
        hoarder->ItemUseEvent.Add(this, &HoarderTruckFill::onItemUse);
        listening = true;
    }
}

void HoarderTruckFill::onItemUse() {
    CancelInvoke("DropItems");
    Invoke("DropItems", kUnloadDelay);
}

void HoarderTruckFill::DropItems() {
    if (state != TruckState::Parked || currentDrop.IsRunning()) return;
    currentDrop = StartRoutine(Unload());
}

engine::Routine HoarderTruckFill::Unload() {
    for (;;) {
        ItemHoarder* to = hoarder.get();
        ItemHoarder* from = truckBack.get();
        if (!to || !from || !to->HasSpace() || from->ItemCount() < 1) co_return;
        ItemTransfer* item = from->GetItem();
        if (!item) co_return;
        item->transform().SetParent(nullptr, true);
        if (to->AddItem(item, true, 1.f)) {
            ++delivered;
        } else {
            item->DeactivateObject();
        }
        if (from->ItemCount() > 0) {
            co_await engine::Seconds{dropRate};
            continue;
        }
        Invoke("SendTruck", kLeaveDelay);
        if (listening) to->ItemUseEvent.Remove(this, &HoarderTruckFill::onItemUse);
        listening = false;
        co_return;
    }
}

void HoarderTruckFill::SendTruck() {
    if (locked) return;
    state = TruckState::Away;
    if (truck) truck->Play("Truck_Go");
    Invoke("BringTruck", truckDuration.Value());
}

}  // namespace game
