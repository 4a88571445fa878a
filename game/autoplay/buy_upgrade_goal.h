#pragma once
// Buys one level of a shop upgrade through the screen, as a person would:
// tap the shop button, tap the upgrade's buy button, tap the shop shut. It
// is worth it once the stack has come back full a few times while more was
// wanted.
#include <string>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace engine {
class Button;
}

namespace game {

class ShopButton;

class BuyUpgradeGoal : public AutoplayGoal {
public:
    // `upgrade` is the button's upgrade name ("PlayerCapacity").
    explicit BuyUpgradeGoal(std::string upgrade) : upgrade_(std::move(upgrade)) {}
    void SetUpgrade(std::string upgrade) { upgrade_ = std::move(upgrade); }

    const char* Kind() const override { return "buyUpgrade"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;
    bool UsesMenus() const override { return true; }

    // Set, the purchase is closed with this button (a tutorial hint's "Done")
    // instead of the shop's own; shown already, it is only pressed.
    engine::Ref<engine::Button> closeWith;

    // Tuning.
    int fullLoadsFirst = 2;  // full loads before it buys (0: buys as soon as it can)
    float patience = 2.f;    // seconds a tap may take to show its effect

    // Where a button is on the screen, in pixels from the bottom-left.
    static engine::Vector2 ScreenPoint(const engine::Button& button);
    // Shown and taking taps.
    static bool Tappable(const engine::Button* button);

private:
    enum class Phase { Open, Buy, Close };
    void Tap(Steering& steering, const engine::Button& button);
    // The shop's tab that holds the target, when it is not the one shown.
    engine::Button* HiddenTab() const;

    std::string upgrade_;
    engine::Ref<ShopButton> target_;
    engine::Ref<engine::Button> open_;
    Phase phase_ = Phase::Open;
    int levelAtStart_ = 0;
    int liftIn_ = 0;
    float waited_ = 0.f;
};

}  // namespace game
