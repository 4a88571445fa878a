#pragma once
// A VIP pays at the desk's side without queueing, with a show of sparkles.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/particles.h"
#include "game/customers/behaviour.h"

namespace game {

class BehaviourManager;
class Behaviour_Sit;
class CustomerGuider;
class Reception;

class Behaviour_CheckOut_VIP : public Behaviour {
public:
    engine::Ref<engine::ParticleSystem> ps;

    CustomerGuider* guider() const;
    Reception* reception() const;

    void Initiate(NavigationMovement* m) override;
    void StartTask() override;
    void UpdateTask() override {}
    void OnDrop();

    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override { v.Field("ps", ps); }

private:
    void OnReach();
    void OnExit();

    struct State {
        engine::Ref<Behaviour_Sit> itemBehaviour;
        engine::Ref<BehaviourManager> manager;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
