#include "game/stations/table.h"

#include "game/core/interfaces.h"
#include "game/core/utilities.h"
#include "game/customers/customer_guider.h"
#include "game/items/item_hoarder.h"
#include "game/stations/sit_point.h"

namespace game {

int Table::FoodInLine() const {
    ItemHoarder* food = tableFood.get();
    if (!food) return 0;
    int count = food->ItemCount();
    auto& providers = AITaskData::materialProviders();
    if (auto it = providers.find(food->Type()); it != providers.end())
        if (IWorkerStand* made = it->second.get()) count += made->ItemCount();
    return count;
}

ItemType* Table::Type() const {
    ItemHoarder* food = tableFood.get();
    return food ? food->Type() : nullptr;
}

bool Table::IsFree(const SitPoint* sit) const {
    for (auto& s : sits)
        if (s.get() == sit) return true;
    return false;
}

std::vector<SitPoint*> Table::Seats() const {
    std::vector<SitPoint*> out;
    for (auto& s : inUse)
        if (SitPoint* sit = s.get()) out.push_back(sit);
    return out;
}

void Table::Unlock(bool unlock) {
    if (!unlocked) {
        if (engine::GameObject* g = content.get()) g->SetActive(unlock);
        if (unlock) Initiate();
    } else if (unlock) {
        Upgrade();
    }
}

void Table::Initiate() {
    unlocked = true;
    UnlockEvent.Invoke();
    sits.clear();
    for (auto& s : defaultSits)
        if (SitPoint* sit = s.get()) InitSit(sit);
}

void Table::Upgrade() {
    for (size_t k = 0; k < upgradeSits.size(); ++k) {
        SitPoint* added = upgradeSits[k].get();
        if (!added) continue;
        // Upgrading twice must not seat two customers on one chair.
        bool known = false;
        for (auto& s : inUse) known = known || s.get() == added;
        if (known) continue;
        added->gameObject()->SetActive(true);
        InitSit(added);
        if (k < defaultSits.size())
            if (SitPoint* partner = defaultSits[k].get()) {
                engine::Vector3 p = partner->transform().LocalPosition();
                p.x = -added->transform().LocalPosition().x;
                partner->transform().SetLocalPosition(p);
            }
    }
}

void Table::InitSit(SitPoint* sit) {
    sit->Initiate();
    inUse.emplace_back(sit);
    engine::Ref<SitPoint> ref(sit);
    sit->TrashClearEvent.Subscribe(
        [this, ref] {
            if (SitPoint* s = ref.get()) OnTrashClean(s);
        },
        this);
    sits.emplace_back(sit);
    SitUpdateEvent.Invoke();
}

void Table::OnTrashClean(SitPoint* sit) {
    if (IsFree(sit)) return;
    sits.emplace_back(sit);
    SitUpdateEvent.Invoke();
}

void Table::SetAsReady() {
    if (ready) return;
    ready = true;
    CustomerGuider::AddTable(this);
    if (ItemHoarder* food = tableFood.get()) food->Initiate();
}

SitPoint* Table::GetSit() {
    while (!sits.empty()) {
        engine::Ref<SitPoint> front = sits.front();
        sits.pop_front();
        if (SitPoint* sit = front.get()) return sit;
    }
    return nullptr;
}

engine::Vector3 Table::GetStandPoint() {
    PointHolder* points = customerStandPoint.get();
    return points ? points->GetPos() : position();
}

void Table::Operations(engine::OperationTable& ops) {
    ops.Add("Unlock", &Table::Unlock);
    ops.Add("JustUnlocked", &Table::JustUnlocked);
    ops.Add("SetAsReady", &Table::SetAsReady);
}

void Table::Fields(engine::FieldVisitor& v) {
    v.Field("customerStandPoint", customerStandPoint);
    v.Field("content", content);
    v.Field("defaultSits", defaultSits);
    v.Field("upgradeSits", upgradeSits);
    v.Field("tableFood", tableFood);
}

}  // namespace game
