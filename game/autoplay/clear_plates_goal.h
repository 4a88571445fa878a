#pragma once
// Takes the trash off the plates that customers left and carries it to the
// trash can, with free hands only (the can would take anything carried);
// hands filled with what nothing takes now (trash picked up on the way, more
// potatoes than the fryer holds) go straight to the can, and so does trash
// picked up on the way whenever the bot passes the can. With a busser hired
// the plates are the busser's, except one that keeps a seat shut while
// customers stand waiting for it.
#include "engine/core/ref.h"
#include "game/autoplay/plate_run_goal.h"

namespace game {

class TrashCan;

class ClearPlatesGoal : public PlateRunGoal {
public:
    const char* Kind() const override { return "clearPlates"; }
    bool Condition(AutoplayView& view) override;

    // Trash on the back is emptied on the way when the can is this close (x-z distance).
    float passBy = 7.f;

protected:
    bool HasDrop() const override { return static_cast<bool>(can_); }
    int Load(AutoplayView& view) const override;

private:
    static bool AnyPlateHoldsBack(AutoplayView& view);
    engine::Ref<TrashCan> can_;
};

}  // namespace game
