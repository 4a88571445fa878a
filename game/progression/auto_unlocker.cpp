#include "game/progression/auto_unlocker.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/interfaces.h"

namespace game {

bool AutoUnlocker::hasUnlocked() const {
    return engine::Prefs::GetInt(key, 0) == 1;
}

void AutoUnlocker::SetHasUnlocked(bool value) {
    engine::Prefs::SetInt(key, value ? 1 : 0);
}

void AutoUnlocker::Started() {
    auto* t = dynamic_cast<IUnlockable*>(target.get());
    if (!t) {
        engine::Log::Error("AutoUnlocker '" + Name() + "': target is not something that can be unlocked");
        return;
    }
    if (!callJustUnlock) {
        t->Unlock(true);
        return;
    }
    // Without a key the one-time unlock could not be remembered and would repeat.
    if (key.empty()) {
        engine::Log::Error("AutoUnlocker '" + Name() + "': callJustUnlock needs a key");
        return;
    }
    if (hasUnlocked()) return;
    t->JustUnlocked();
    SetHasUnlocked(true);
}

}  // namespace game
