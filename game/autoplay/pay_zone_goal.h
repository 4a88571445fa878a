#pragma once
// Pays the open pay zone the player can finish soonest: of those whose whole
// price it holds, the one that asks least. It stands inside with the finger
// lifted, which is when a zone takes its lots.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class ResourceCollector;

class PayZoneGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "payZone"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Set, only this zone is paid (a tutorial step's area).
    engine::Ref<ResourceCollector> onlyZone;

    // Tuning: standing still this long without a lot paid lifts once more,
    // and twice that gives up.
    float retap = 0.5f;
    float patience = 3.f;
    float standTolerance = 0.15f;

private:
    static int Owed(const ResourceCollector& zone);

    engine::Ref<ResourceCollector> zone_;
    engine::Vector3 point_{0.f};
    bool arrived_ = false;
    int lastOwed_ = 0;
    float still_ = 0.f;
    int tapFrames_ = 0;
};

}  // namespace game
