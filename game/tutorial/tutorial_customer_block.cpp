#include "game/tutorial/tutorial_customer_block.h"

#include "game/core/scriptable_values.h"

namespace game {

void TutorialBlock::OnTutorialTargeted() {
    RaiseStart();
    Set(true);
    RaiseComplete();
}

// Listeners destroyed with the scene are skipped by the event itself, so
// setting it from the destroy hook reaches only the living.
void TutorialBlock::Set(bool value) {
    if (ScriptableBool* flag = Flag()) flag->SetValue(value);
}

}  // namespace game
