#include "game/stations/sit_point.h"

#include "game/core/interfaces.h"
#include "game/customers/behaviour_sit.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"

namespace game {

engine::Vector3 SitPoint::PlatePos() const {
    ItemHoarder* plate = dishHoarder.get();
    return plate ? plate->transform().Position() : transform().Position();
}

int SitPoint::TrashCount() const {
    ItemHoarder* plate = dishHoarder.get();
    return plate ? plate->ItemCount() : 0;
}

void SitPoint::Initiate() {
    if (initiated) return;
    initiated = true;
    if (ItemHoarder* plate = dishHoarder.get()) plate->ItemUseEvent.Add(this, &SitPoint::OnTrashPick);
}

void SitPoint::onCustomerEnter(Behaviour_Sit* customer) {
    currentCustomer = engine::Ref<Behaviour_Sit>(customer);
    if (customer) customer->EatEvent.Add(this, &SitPoint::OnCustomerLeave);
}

void SitPoint::OnSit() {
    CustomerSitEvent.Invoke();
}

void SitPoint::SpawnTrash(engine::Vector3 pos) {
    ItemHoarder* plate = dishHoarder.get();
    ItemTransfer* templ = plate ? ItemTransfer::DropOf(plate->Type()) : nullptr;
    if (!templ) return;
    ItemTransfer* trash = templ->Create(pos, engine::kForward);
    if (trash && !plate->AddFixedItem(trash)) trash->DeactivateObject();
}

void SitPoint::OnCustomerLeave(Behaviour_Sit* customer) {
    if (customer) customer->EatEvent.Remove(this, &SitPoint::OnCustomerLeave);
    currentCustomer = engine::Ref<Behaviour_Sit>();
    ItemHoarder* plate = dishHoarder.get();
    if (!plate || plate->ItemCount() == 0)
        OnTrashPick();
    else
        AITaskData::AddWasteSpawner(plate);
}

void SitPoint::OnTrashPick() {
    ItemHoarder* plate = dishHoarder.get();
    if (plate && plate->ItemCount() > 0) return;
    if (plate) AITaskData::RemoveWasteSpawner(plate);
    if (!currentCustomer.Get()) TrashClearEvent.Invoke();
}

void SitPoint::Fields(engine::FieldVisitor& v) {
    v.Field("dishHoarder", dishHoarder);
    v.Field("TableFood", TableFood);
}

}  // namespace game
