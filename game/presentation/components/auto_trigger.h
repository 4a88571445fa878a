#pragma once
// An animator state that fires a trigger once after a random time in it
// (an idle that breaks into a fidget).
#include <string>

#include "engine/anim/state_behaviour.h"
#include "engine/core/fields.h"
#include "engine/math/types.h"

namespace game {

class AutoTrigger : public engine::StateMachineBehaviour {
public:
    std::string trigger;
    // Seconds, drawn uniformly on each entry.
    engine::Vector2 timerRange{1.f, 2.f};

    bool hasSet = false;
    float timer = 0.f;
    float duration = 0.f;

    void OnStateEnter(engine::Animator&, const engine::StateInfo&, int) override;
    void OnStateUpdate(engine::Animator& animator, const engine::StateInfo&, int) override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("trigger", trigger);
        v.Field("timerRange", timerRange);
    }
};

}  // namespace game
