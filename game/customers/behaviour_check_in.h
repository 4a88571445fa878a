#pragma once
// The step at the check-in desk: take a ticket, queue, move up, and once
// admitted wait a moment at the desk.
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/customers/behaviour.h"

namespace game {

class BehaviourManager;
class Reception_CheckIn;

class Behaviour_CheckIn : public Behaviour {
public:
    // The longest an admitted customer tries to reach the desk's stand point.
    static constexpr float kReachTimeout = 4.f;

    Reception_CheckIn* reception() const;
    int ReceptionNumber() const { return st.receptionNumber; }

    void StartTask() override;
    void UpdateTask() override {}
    void CheckedUp();
    void OnReach();

    void Disabled() override;
    static void Operations(engine::OperationTable& ops);

private:
    void UpdatePos();
    void OnReception(int n);
    void Unsubscribe();

    struct State {
        int receptionNumber = -1;
        bool reached = false;
        engine::Ref<BehaviourManager> manager;
        engine::Ref<Reception_CheckIn> desk;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
