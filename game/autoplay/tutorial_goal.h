#pragma once
// Follows the guided start first: for the running step, the trip that does
// what the step asks (collect its stack, pay its area, fetch from or bring to
// its stockpile, clear the plates, buy its upgrade, hunt), through the same goals
// the bot plays with otherwise, held to the step's target.
#include "game/autoplay/autoplay_goal.h"
#include "game/autoplay/buy_upgrade_goal.h"
#include "game/autoplay/carry_goal.h"
#include "game/autoplay/clear_plates_goal.h"
#include "game/autoplay/collect_cash_goal.h"
#include "game/autoplay/hunt_goal.h"
#include "game/autoplay/pay_zone_goal.h"
#include "game/economy/cash_stack.h"
#include "game/economy/resource_collector.h"

namespace game {

// Walks into a zone and stands there while the step it serves moves on: a
// stockpile to take from while nothing may take what is taken yet.
class StandInZoneGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "standInZone"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    engine::Ref<engine::Component> zone;
    // Stands until the hands are empty (at the trash can) rather than full.
    bool untilEmpty = false;
    // Standing this long with the step's progress unchanged ends the stand.
    float patience = 3.f;
    float standTolerance = 0.15f;

private:
    int Progress() const;
    engine::Vector3 point_{0.f};
    engine::Ref<engine::Component> step_;
    bool arrived_ = false;
    int lastProgress_ = 0;
    float still_ = 0.f;
};

class TutorialGoal : public AutoplayGoal {
public:
    TutorialGoal();

    const char* Kind() const override { return "tutorial"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;
    bool UsesMenus() const override { return current_ && current_->UsesMenus(); }

private:
    // The goal that serves the running step, its target set; none when the
    // step asks nothing of the player now.
    AutoplayGoal* ForStep(AutoplayView& view);

    CollectCashGoal cash_;
    PayZoneGoal pay_;
    CarryGoal carry_;
    ClearPlatesGoal plates_;
    BuyUpgradeGoal buy_;
    BuyUpgradeGoal buyStep_;
    StandInZoneGoal stand_;
    HuntGoal hunt_;
    AutoplayGoal* current_ = nullptr;
};

}  // namespace game
