#pragma once
// Takes the bus at the end of a world: stands in the timed zone that shows the
// world's closing card, then taps the card's button that hands over to the
// next world.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace engine {
class Button;
}

namespace game {

class GameUIPanel;

class NextStopGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "nextStop"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;
    bool UsesMenus() const override { return true; }

    float patience = 5.f;
    float readFor = 1.5f;
    float standTolerance = 0.3f;

private:
    enum class Phase { Walking, Waiting, Tapped };
    // The button under the card that hands the world over.
    static engine::Button* HandOverButton(AutoplayView& view, GameUIPanel& card);

    engine::Ref<GameUIPanel> card_;
    engine::Vector3 point_{0.f};
    Phase phase_ = Phase::Walking;
    bool arrived_ = false;
    float waited_ = 0.f;
    int liftIn_ = 0;
    // With one world in the build the bus brings the player back to the same
    // place, bus stop included: the bot takes it once and then plays on.
    bool taken_ = false;
};

}  // namespace game
