#include "game/progression/level_number_display.h"

#include "engine/core/log.h"

namespace game {

int LevelNumberDisplay::Level() const {
    GameResourceManager* m = GameResourceManager::Instance;
    if (m && levelNumber && m->levelNumber == levelNumber) return LevelNumber::Value();
    return levelNumber ? levelNumber->defaultValue : 1;
}

void LevelNumberDisplay::ShowLevel() {
    LevelProgress_Circle* r = ring ? ring.get() : GetComponent<LevelProgress_Circle>();
    if (!r) {
        engine::Log::Error("LevelNumberDisplay on '" + gameObject()->Name() + "': no LevelProgress_Circle to show the level on");
        return;
    }
    r->RefreshAll(Level());
}

}  // namespace game
