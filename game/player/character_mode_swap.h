#pragma once
// The switch of a character between carrying and fighting; the border line
// flips it, the container, fight manager and weapon manager follow it.
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"

namespace game {

class CharacterModeSwap : public engine::Component {
public:
    // True: fight mode; false: carrying mode.
    engine::Event<bool> FightModeActiveEvent;

    void SetFightMode(bool fightMode);
    bool FightMode() const { return live.fightMode; }

    void Started() override;
    static void Operations(engine::OperationTable& ops) {
        ops.Add("SetFightMode", &CharacterModeSwap::SetFightMode);
    }

private:
    engine::Routine StartInCarryingMode();
    void MatchWhereItStands();
    struct Live {
        bool fightMode = false;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
