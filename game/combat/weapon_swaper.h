#pragma once
// An animator state that moves the weapon to one hand when it is entered.
#include "engine/anim/state_behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace game {

class PlayerAnimCallback;

class WeaponSwaper : public engine::StateMachineBehaviour {
public:
    bool right = true;

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& info, int layer) override;
    void Fields(engine::FieldVisitor& v) override { v.Field("right", right); }

private:
    // Looked up once.
    engine::Ref<PlayerAnimCallback> comp;
    bool looked = false;
};

}  // namespace game
