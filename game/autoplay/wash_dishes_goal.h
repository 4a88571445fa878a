#pragma once
// Carries the dirty plates customers left to the stockpile that washes them
// (the sink): the trash can refuses them, so the plates would stay dirty and
// their seats taken.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class ItemHoarder;

class WashDishesGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "washDishes"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    float patience = 2.f;
    float standTolerance = 0.15f;

private:
    enum class Phase { ToPlate, AtPlate, ToSink, AtSink };
    Status Walk(AutoplayView& view, Steering& steering, float dt, Phase then);

    engine::Ref<ItemHoarder> plate_;
    engine::Ref<ItemHoarder> sink_;
    engine::Vector3 platePoint_{0.f};
    engine::Vector3 sinkPoint_{0.f};
    Phase phase_ = Phase::ToPlate;
    int lastCarried_ = 0;
    float idle_ = 0.f;
};

}  // namespace game
