#pragma once
// Takes a tool lying in the world: stands where it is handed out (the zone
// that switches it on, then its own zone) until the player owns it.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class ToolUnlock;

class TakeToolGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "takeTool"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Tuning: standing this long without the tool coming gives up.
    float patience = 4.f;
    float standTolerance = 0.2f;

private:
    engine::Ref<ToolUnlock> tool_;
    engine::Vector3 point_{0.f};
    bool arrived_ = false;
    float waited_ = 0.f;
};

}  // namespace game
