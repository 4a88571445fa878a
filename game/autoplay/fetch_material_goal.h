#pragma once
// Fetches the material a station waits for when nothing stocks it (potatoes,
// pumpkins): picks up loose pieces of it, or harvests the nearest plant that
// drops it and walks over what it threw. Feeding the station is the carry
// goal's work once the pieces are on the back.
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"
#include "game/autoplay/harvest_phases.h"

namespace game {

class ItemType;
class Minable;
class PickupItem_Item;

class FetchMaterialGoal : public AutoplayGoal {
public:
    const char* Kind() const override { return "fetchMaterial"; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Tuning as the gather goal's: where to stand from a plant's middle, how
    // long its swings may leave it untouched, how far around it pieces lie.
    float standOff = 1.2f;
    float patience = 2.5f;
    float pickRadius = 3.f;
    float standTolerance = 0.3f;
    // Only for a station whose stock is at most this share of its room (1: any with room).
    float onlyBelowShare = 1.f;

private:
    enum class Phase { ToPiece, Harvesting, Picking };
    PickupItem_Item* NearestPiece(AutoplayView& view, const engine::Vector3* around) const;
    Minable* NearestPlant(AutoplayView& view) const;

    const ItemType* type_ = nullptr;
    int want_ = 0;
    engine::Ref<PickupItem_Item> piece_;
    engine::Ref<Minable> plant_;
    HarvestPhases harvest_;
    Phase phase_ = Phase::ToPiece;
    float still_ = 0.f;
};

}  // namespace game
