#pragma once
// Collects a cash stack that holds money: walks onto it and stands there
// until it is empty.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class CashStack;

class CollectCashGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "collectCash"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Tuning: a stack worth less is left to grow; standing this long with
    // nothing collected ends the stand.
    int minimum = 10;
    float patience = 3.f;
    float standTolerance = 0.2f;

private:
    engine::Ref<CashStack> stack_;
    engine::Vector3 point_{0.f};
    bool arrived_ = false;
    int lastAmount_ = 0;
    float still_ = 0.f;
};

}  // namespace game
