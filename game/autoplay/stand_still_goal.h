#pragma once
// Stops acting for good once enough workers have been hired: the finger is
// lifted and stays so, to watch the staff keep the place running alone.
#include "game/autoplay/autoplay_goal.h"

namespace game {

class StandStillGoal : public AutoplayGoal {
public:
    explicit StandStillGoal(int hires) : hires_(hires) {}
    const char* Kind() const override { return "standStill"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView&, Steering&, float) override { return Status::Running; }

private:
    int hires_ = 1;
};

}  // namespace game
