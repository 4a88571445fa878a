#pragma once
// Gathers what an open pay zone still asks for and the player does not hold
// (wood, stone, gems): walks up to the nearest whole resource that drops it
// and has a tool, stands facing it while the swings wear it down, then walks
// over the pieces it threw.
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"
#include "game/autoplay/harvest_phases.h"

namespace game {

class ItemType;
class Minable;
class PickupItem;

class GatherGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "gather"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;
    // Tuning: where to stand from the resource's middle; how long the swings
    // may leave it untouched; how far around it to pick up pieces.
    float standOff = 1.2f;
    float patience = 2.5f;
    // Standing this long on a piece that is not collected (no room for it) gives up.
    float pickPatience = 8.f;
    float pickRadius = 3.f;
    float standTolerance = 0.3f;

private:
    enum class Phase { Harvesting, Picking };
    // The nearest piece of the wanted type lying around the resource.
    PickupItem* NextPiece(AutoplayView& view) const;

    engine::Ref<Minable> target_;
    const ItemType* type_ = nullptr;
    HarvestPhases harvest_;
    Phase phase_ = Phase::Harvesting;
    float onPiece_ = 0.f;
    float still_ = 0.f;
    engine::Ref<PickupItem> piece_;
};

}  // namespace game
