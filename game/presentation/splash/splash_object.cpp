#include "game/presentation/splash/splash_object.h"

#include <algorithm>

namespace game {

void SplashObject::AddSplash(int index) {
    state_.splsahIndexes.push_back(index);
}

void SplashObject::RemoveSplash(int index) {
    auto& list = state_.splsahIndexes;
    if (auto it = std::find(list.begin(), list.end(), index); it != list.end()) list.erase(it);
}

void SplashObject::StopSplash(int index) {
    if (game::Splasher* runner = Splasher()) runner->StopSplash(index, this);
}

void SplashObject::StopAllSplashes() {
    game::Splasher* runner = Splasher();
    if (!runner) return;
    // A copy: stopping removes entries.
    const std::vector<int> running = state_.splsahIndexes;
    for (int i : running) runner->StopSplash(i, this);
}

void SplashObject::Enabled() {
    state_.splsahIndexes.clear();
}

void SplashObject::Disabled() {
    StopAllSplashes();
}

void SplashObject::Destroyed() {
    StopAllSplashes();
}

}  // namespace game
