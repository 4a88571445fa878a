#pragma once
// The step at the check-out desk: queue, bow when called and pay the bill
// worked out at the tables, then walk out.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/customers/behaviour.h"

namespace game {

class BehaviourManager;
class Behaviour_Sit;
class CustomerGuider;
class Reception;

class Behaviour_CheckOut : public Behaviour {
public:
    float cashMultiplier = 1.f;

    CustomerGuider* guider() const;
    Reception* reception() const;
    int ReceptionNumber() const { return st.receptionNumber; }
    bool IsMoving() const { return st.ismoving; }
    bool IsRecepted() const { return st.isRecepted; }

    void SetCashMultiplier(float value) { cashMultiplier = value; }

    void Initiate(NavigationMovement* m) override;
    void StartTask() override;
    void UpdateTask() override {}
    void DropCoins();

    void Disabled() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override { v.Field("cashMultiplier", cashMultiplier); }

private:
    void UpdatePos();
    void InPlace();
    void OnReception(int n);
    void DropCash();
    void OnDrop();
    void OnExit();
    void Unsubscribe();

    struct State {
        int receptionNumber = -1;
        bool ismoving = false;
        bool isRecepted = false;
        bool paying = false;
        engine::Ref<Behaviour_Sit> itemBehaviour;
        engine::Ref<BehaviourManager> manager;
        engine::Ref<Reception> desk;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
