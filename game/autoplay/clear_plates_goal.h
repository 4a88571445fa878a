#pragma once
// Takes the trash off the plates that customers left and carries it to the
// trash can, with free hands only (the can would take anything carried).
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"

namespace game {

class ItemHoarder;
class TrashCan;

class ClearPlatesGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "clearPlates"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    float patience = 2.f;
    float standTolerance = 0.15f;

private:
    // A full stack holding something no open station, shelf or pay zone of
    // the world takes at all (potatoes before the fryer): nothing else would
    // ever empty it.
    static bool Clogged(AutoplayView& view);
    enum class Phase { ToPlate, AtPlate, ToCan, AtCan };
    Status Walk(AutoplayView& view, Steering& steering, float dt, Phase then);

    engine::Ref<ItemHoarder> plate_;
    engine::Ref<TrashCan> can_;
    engine::Vector3 platePoint_{0.f};
    engine::Vector3 canPoint_{0.f};
    Phase phase_ = Phase::ToPlate;
    int lastCarried_ = 0;
    float idle_ = 0.f;
};

}  // namespace game
