#pragma once
// The harvest part of a trip to a minable, as the gather and fetch goals make
// it: walk up to stand in front of the resource, then stand there while the
// swings wear it down. What lies around afterwards is the goal's own business
// (wood and stone pieces, potatoes), so the phases end once it is used up.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class AutoplayView;
class Minable;
class Steering;

class HarvestPhases {
public:
    using Status = AutoplayGoal::Status;

    // Walks to `standOff` from the resource's middle on the player's side.
    // `waited` counts towards the first patience of the work.
    void Begin(AutoplayView& view, Steering& steering, Minable& target, float standOff, float standTolerance,
               float waited = 0.f);
    // Finished once the resource is used up; dropped when it goes away
    // before the work starts, the way there is lost, or the swings leave it
    // untouched for `patience`.
    Status Step(AutoplayView& view, Steering& steering, float dt, float patience);

    // Where the resource stood: its pieces lie around it.
    const engine::Vector3& Centre() const { return centre_; }

private:
    engine::Ref<Minable> target_;
    engine::Vector3 centre_{0.f};
    bool working_ = false;
    int lastHealth_ = 0;
    float still_ = 0.f;
};

}  // namespace game
