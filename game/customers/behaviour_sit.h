#pragma once
// The step at the tables: chooses tables and how much to eat at each, works
// out the bill, waits for a seat at each table in turn and eats there.
#include "engine/core/ring_queue.h"

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/customers/behaviour.h"
#include "game/customers/customer_pick_data.h"

namespace game {

class BehaviourManager;
class CustomerData;
class CustomerEat;
class SitPoint;

class Behaviour_Sit : public Behaviour {
public:
    // A VIP takes up to this many items at its one table and pays more for them.
    static constexpr int kVipWanted = 12;
    // How often a customer with no table yet looks again.
    static constexpr float kTableRetry = 1.f;

    CustomerData* data = nullptr;
    bool isVIP = false;
    engine::Ref<engine::GameObject> sitIcon_go;
    engine::Ref<engine::GameObject> UI_go;

    engine::Event<Behaviour_Sit*> EatEvent;

    int ReceptPrice() const { return st.ReceptPrice; }
    void SetReceptPrice(int price) { st.ReceptPrice = price; }
    const engine::RingQueue<CustomerPickData>& TargetTables() const { return st.targetTables; }
    const CustomerPickData& CurrentTable() const { return st.currentTable; }
    SitPoint* Seat() const { return st.sitPoint.get(); }
    CustomerEat* EatManager() const { return eatManager.Get().get(); }
    bool IsWaitingForSeat() const { return st.waitId != 0; }

    void Initiate(NavigationMovement* m) override;
    void StartTask() override;
    void UpdateTask() override {}
    void SelectTables();

    void Disabled() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    void SitOnTable();
    void GoForSit();
    void OnStand();
    void OnSit();
    void OnEatFinish();
    void VipPickPriceCallBack(int value);
    void ShowWaiting(bool show);
    void StopWaiting();

    struct State {
        engine::RingQueue<CustomerPickData> targetTables;
        std::vector<Table*> exceptions;  // scratch of SelectTables, kept for its capacity
        engine::Ref<SitPoint> sitPoint;
        engine::Ref<BehaviourManager> manager;
        CustomerPickData currentTable;
        int ReceptPrice = 0;
        int waitId = 0;
        int tablesDone = 0;
        bool eatingHere = false;
        engine::Ref<Table> waitTable;
    };
    engine::RuntimeOnly<State> st;
    engine::RuntimeOnly<engine::Ref<CustomerEat>> eatManager;
};

}  // namespace game
