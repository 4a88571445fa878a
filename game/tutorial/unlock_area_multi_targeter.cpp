#include "game/tutorial/unlock_area_multi_targeter.h"

#include "engine/core/log.h"

namespace game {

// Read at each call rather than kept: a target destroyed meanwhile is skipped.
std::vector<IUnlockable*> UnlockAreaMultiTargeter::Unlockables() const {
    std::vector<IUnlockable*> out;
    for (const auto& t : targets)
        if (auto* u = dynamic_cast<IUnlockable*>(t.get())) out.push_back(u);
    return out;
}

void UnlockAreaMultiTargeter::Created() {
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i] && !dynamic_cast<IUnlockable*>(targets[i].get()))
            engine::Log::Error("UnlockAreaMultiTargeter '" + Name() + "': targets[" + std::to_string(i) +
                               "] is not something that can be unlocked");
}

void UnlockAreaMultiTargeter::Unlock(bool unlock) {
    for (IUnlockable* u : Unlockables()) u->Unlock(unlock);
}

void UnlockAreaMultiTargeter::JustUnlocked() {
    for (IUnlockable* u : Unlockables()) u->JustUnlocked();
}

}  // namespace game
