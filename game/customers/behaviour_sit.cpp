#include "game/customers/behaviour_sit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_eat.h"
#include "game/customers/customer_guider.h"
#include "game/items/item_type.h"
#include "game/stations/sit_point.h"
#include "game/stations/table.h"

namespace game {

void Behaviour_Sit::Initiate(NavigationMovement* m) {
    Behaviour::Initiate(m);
    CustomerEat* eat = GetComponent<CustomerEat>();
    eatManager = engine::Ref<CustomerEat>(eat);
    if (eat && m) eat->SetAnim(m->Anim());
    // Room for the most tables one customer can visit (each gives at least
    // the smallest pick), so a pooled customer never grows its lists in play.
    size_t most = 1;
    if (data)
        for (int food : data->customerMaxFoodData)
            most = std::max(most, static_cast<size_t>(std::max(food, 0) / CustomerData::MINFOODPICK) + 1);
    st.targetTables.reserve(most);
    st.exceptions.reserve(most);
}

void Behaviour_Sit::StartTask() {
    if (!st.manager) st.manager = engine::Ref<BehaviourManager>(GetComponent<BehaviourManager>());
    if (BehaviourManager* m = st.manager.get()) m->CallCheckInEvent();
    st.targetTables.clear();
    SelectTables();
}

void Behaviour_Sit::SelectTables() {
    st.targetTables.clear();
    std::vector<Table*>& exceptions = st.exceptions;
    // A line with nothing in it may not be restocked by anyone: eat where
    // there is food, and wait at an empty one only when all are empty.
    CustomerGuider::DryTables(CustomerData::MINFOODPICK, exceptions);
    st.tablesDone = 0;
    const int req = data ? data->CustomerRequiredFood() : 0;
    const int demand = engine::Random::Int(static_cast<int>(std::floor(req * 0.5f)), std::max(req, 0));
    st.ReceptPrice = 0;
    if (isVIP) {
        if (Table* table = CustomerGuider::GetTable(&exceptions)) {
            st.targetTables.emplace_back(table, kVipWanted);
            if (CustomerEat* eat = EatManager()) {
                eat->PickPriceCallback.Remove(this, &Behaviour_Sit::VipPickPriceCallBack);
                eat->PickPriceCallback.Add(this, &Behaviour_Sit::VipPickPriceCallBack);
            }
        }
    } else {
        int d = std::max(demand, CustomerData::MINFOODPICK);
        while (d >= CustomerData::MINFOODPICK) {
            Table* table = CustomerGuider::GetTable(&exceptions);
            if (!table) break;
            int upper = std::min(d, CustomerData::MAXFOODPERSHELF);
            const int lower = d >= CustomerData::MAXFOODPERSHELF ? 3 : 2;
            // Ask no more than the line holds, so nobody sits waiting for what may never come.
            if (const int stock = table->FoodInLine(); stock >= CustomerData::MINFOODPICK)
                upper = std::max(lower, std::min(upper, stock));
            const int count = engine::Random::Int(lower, upper);
            st.targetTables.emplace_back(table, count);
            exceptions.push_back(table);
            if (ItemType* food = table->Type()) st.ReceptPrice += count * food->Price;
            d -= count;
        }
    }
    if (st.targetTables.empty()) {
        // Nowhere to eat yet: look again shortly instead of standing forever.
        Invoke("SelectTables", kTableRetry);
        return;
    }
    SitOnTable();
}

void Behaviour_Sit::SitOnTable() {
    st.currentTable = st.targetTables.front();
    st.targetTables.pop_front();
    st.eatingHere = false;
    Table* table = st.currentTable.table.get();
    if (table && st.tablesDone > 0 && table->FoodInLine() == 0) {
        // Its line ran dry while the customer ate elsewhere: skip it, and its share of the bill.
        if (ItemType* food = table->Type()) st.ReceptPrice -= st.currentTable.count * food->Price;
        table = nullptr;
    }
    if (!table) {
        // The table went away: on to the next, or done.
        if (st.targetTables.empty())
            FinishTask();
        else
            SitOnTable();
        return;
    }
    if (isVIP)
        if (CustomerEat* eat = EatManager()) eat->ActivateUI(st.currentTable);
    if (table->HasSit()) {
        GoForSit();
        return;
    }
    if (NavigationMovement* m = Motor()) m->Move(table->GetStandPoint(), [this] { OnStand(); }, true, engine::kForward);
    st.waitTable = engine::Ref<Table>(table);
    st.waitId = table->SitUpdateEvent.Subscribe(
        [this] {
            Table* t = st.waitTable.get();
            if (t && t->HasSit()) {
                StopWaiting();
                GoForSit();
            }
        },
        this);
}

void Behaviour_Sit::StopWaiting() {
    if (Table* t = st.waitTable.get(); t && st.waitId) t->SitUpdateEvent.Unsubscribe(st.waitId);
    st.waitId = 0;
    st.waitTable = engine::Ref<Table>();
}

void Behaviour_Sit::OnStand() {
    ShowWaiting(true);
}

void Behaviour_Sit::ShowWaiting(bool show) {
    if (engine::GameObject* ui = UI_go.get()) ui->SetActive(show);
    if (engine::GameObject* icon = sitIcon_go.get()) icon->SetActive(show);
}

void Behaviour_Sit::GoForSit() {
    ShowWaiting(false);
    Table* table = st.currentTable.table.get();
    SitPoint* sit = table ? table->GetSit() : nullptr;
    st.sitPoint = engine::Ref<SitPoint>(sit);
    if (!sit) {
        if (table) SitOnTable();
        return;
    }
    if (NavigationMovement* m = Motor()) m->Move(sit->position(), [this] { OnSit(); }, true, sit->forward());
}

void Behaviour_Sit::OnSit() {
    SitPoint* sit = st.sitPoint.get();
    NavigationMovement* m = Motor();
    if (m && m->Anim()) m->Anim()->SetBool("Sit", true);
    if (!sit) {
        OnEatFinish();
        return;
    }
    sit->onCustomerEnter(this);
    st.eatingHere = true;
    if (CustomerEat* eat = EatManager())
        eat->Eat(st.currentTable, sit, isVIP, [this] { OnEatFinish(); });
    if (m) m->PauseNavigation(true);
    engine::Transform& root = st.manager ? st.manager->transform() : transform();
    root.SetParent(&sit->transform(), true);
    root.SetLocalPosition(engine::Vector3(0.f));
    sit->OnSit();
}

void Behaviour_Sit::OnEatFinish() {
    // A customer that gave up on a dry line pays for what it ate.
    if (CustomerEat* eat = EatManager(); eat && !isVIP && st.eatingHere)
        if (Table* table = st.currentTable.table.get())
            if (ItemType* food = table->Type(); food && eat->PickedCount() < st.currentTable.count)
                st.ReceptPrice -= (st.currentTable.count - eat->PickedCount()) * food->Price;
    EatEvent.Invoke(this);
    NavigationMovement* m = Motor();
    if (m && m->Anim()) {
        m->Anim()->SetBool("Sit", false);
        m->Anim()->SetBool("Eat", false);
    }
    engine::Transform& root = st.manager ? st.manager->transform() : transform();
    root.SetParent(nullptr, true);
    if (m) m->PauseNavigation(false);
    st.sitPoint = engine::Ref<SitPoint>();
    ++st.tablesDone;
    if (st.targetTables.empty())
        FinishTask();
    else
        SitOnTable();
}

void Behaviour_Sit::VipPickPriceCallBack(int value) {
    if (CustomerEat* eat = EatManager()) eat->PickPriceCallback.Remove(this, &Behaviour_Sit::VipPickPriceCallBack);
    // In whole numbers: 1.3 has no exact float, and 40 items' worth must come to 52.
    st.ReceptPrice = value >= 0 ? value * 13 / 10 : 0;
}

void Behaviour_Sit::Disabled() {
    StopWaiting();
    Behaviour::Disabled();
}

void Behaviour_Sit::Operations(engine::OperationTable& ops) {
    ops.Add("SelectTables", &Behaviour_Sit::SelectTables);
}

void Behaviour_Sit::Fields(engine::FieldVisitor& v) {
    v.Field("data", data);
    v.Field("isVIP", isVIP);
    v.Field("sitIcon_go", sitIcon_go);
    v.Field("UI_go", UI_go);
}

}  // namespace game
