#pragma once
// Serves a desk where a line waits: walks into the desk's zone and stands
// there while customers are served, until the line is gone or nothing moves.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class InteractZone;
class Reception;

class ServeDeskGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "serveDesk"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Tuning: standing this long without anyone served ends the stand.
    float patience = 4.f;
    float standTolerance = 0.2f;

    // The zone whose entry makes the player serve the desk, if any.
    static InteractZone* ZoneOf(AutoplayView& view, const Reception& desk);
    // Someone waits at the desk whom standing there would serve now.
    static bool Waiting(const Reception& desk);

private:
    engine::Ref<Reception> desk_;
    engine::Vector3 point_{0.f};
    bool arrived_ = false;
    int lastServed_ = 0;
    float still_ = 0.f;
};

}  // namespace game
