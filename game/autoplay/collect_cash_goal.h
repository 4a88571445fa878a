#pragma once
// Walks into the richest cash stack that has money on it and stands there
// until the stack has been collected.
#include <optional>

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

    // Tuning: this long at the stack without a collection starting gives up.
    float patience = 2.f;
    // A stack is worth the walk with this many pieces on it, or when full.
    int worthPieces = 5;
    // Only when it matters now: the stack is full, or what it holds makes an
    // open zone affordable that is not yet. The policy asks this early and
    // the plain form last.
    bool onlyWhenNeeded = false;
    float standTolerance = 0.15f;
    // Set, only this stack is walked to (a tutorial step's).
    engine::Ref<CashStack> onlyStack;

private:
    static bool Needed(AutoplayView& view, const CashStack& stack);

    engine::Ref<CashStack> stack_;
    engine::Vector3 point_{0.f};
    bool arrived_ = false;
    bool collected_ = false;
    float waited_ = 0.f;
};

}  // namespace game
