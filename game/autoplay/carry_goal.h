#pragma once
// Carries one load of a type from the stockpile that provides it to a
// stockpile of the given kind that has room for it: walk into the
// provider's zone, stand while the stack fills, walk into the receiver's
// zone, stand while it empties. One trip is one finished goal.
#include <optional>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "game/autoplay/autoplay_goal.h"
#include "game/items/item_hoarder.h"

namespace game {

class CarryGoal : public AutoplayGoal {
public:
    // `kind` names it in the dump; `receivers` is the kind of stockpile fed.
    CarryGoal(const char* kind, HoarderType receivers) : kind_(kind), receivers_(receivers) {}

    const char* Kind() const override { return kind_; }
    bool Condition(AutoplayView& view) override;
    void Begin(AutoplayView& view, Steering& steering) override;
    Status Step(AutoplayView& view, Steering& steering, float dt) override;

    // Set, the trip fetches only from this stockpile (to a receiver of any
    // kind) or delivers only to this one: what a tutorial step asks.
    engine::Ref<ItemHoarder> onlyProvider;
    engine::Ref<ItemHoarder> onlyReceiver;
    // Set, the trip serves only a counter that is empty while a customer sits
    // at it waiting: what a person does before anything else.
    bool onlyForSeatedHungry = false;

    // Tuning: standing this long with nothing moving ends the stand.
    float standPatience = 2.f;
    float zoneMargin = 0.35f;
    float standTolerance = 0.15f;

private:
    enum class Phase { ToProvider, AtProvider, ToReceiver, AtReceiver };

    Status Walk(AutoplayView& view, Steering& steering, float dt, Phase then);

    const char* kind_;
    HoarderType receivers_;
    engine::Ref<ItemHoarder> provider_;
    engine::Ref<ItemHoarder> receiver_;
    engine::Vector3 providerPoint_{0.f};
    engine::Vector3 receiverPoint_{0.f};
    Phase phase_ = Phase::ToProvider;
    int want_ = 0;
    int lastCarried_ = 0;
    int delivered_ = 0;
    float idle_ = 0.f;
};

}  // namespace game
