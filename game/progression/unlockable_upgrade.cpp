#include "game/progression/unlockable_upgrade.h"

#include "game/core/scriptable_values.h"

namespace game {

std::string UnlockableUpgrade::key() const {
    return targetValue ? targetValue->Key() : std::string();
}

void UnlockableUpgrade::JustUnlocked() {
    if (targetValue) targetValue->SetValue(targetValue->Value() + levelIncrease);
}

}  // namespace game
