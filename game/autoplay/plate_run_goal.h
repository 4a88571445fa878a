#pragma once
// A round from a plate customers left to where its load goes (the trash can,
// the sink): walk to the plate, stand while its zone loads the bot, walk on,
// stand until the load is taken. The kinds choose the plate, the place and
// what counts as their load.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class ItemHoarder;

class PlateRunGoal : public AutoplayGoal {
public:
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    float patience = 2.f;
    float standTolerance = 0.15f;

protected:
    // Whether the place the load goes to is still there.
    virtual bool HasDrop() const = 0;
    // How much of what the round carries the bot holds.
    virtual int Load(AutoplayView& view) const = 0;

    // Chosen by Condition; a round may start at the drop (hands already full).
    engine::Ref<ItemHoarder> plate_;
    engine::Vector3 platePoint_{0.f};
    engine::Vector3 dropPoint_{0.f};
    bool dropFirst_ = false;

private:
    enum class Phase { ToPlate, AtPlate, ToDrop, AtDrop };
    Status Walk(AutoplayView& view, Steering& steering, float dt, Phase then);

    Phase phase_ = Phase::ToPlate;
    int lastCarried_ = 0;
    float idle_ = 0.f;
};

}  // namespace game
