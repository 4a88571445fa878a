#pragma once
// Carries the dirty plates customers left to the stockpile that washes them
// (the sink): the trash can refuses them, so the plates would stay dirty and
// their seats taken.
#include "engine/core/ref.h"
#include "game/autoplay/plate_run_goal.h"

namespace game {

class ItemHoarder;

class WashDishesGoal : public PlateRunGoal {
public:
    const char* Kind() const override { return "washDishes"; }
    bool Condition(AutoplayView& view) override;

protected:
    bool HasDrop() const override { return static_cast<bool>(sink_); }
    int Load(AutoplayView& view) const override;

private:
    engine::Ref<ItemHoarder> sink_;
};

}  // namespace game
