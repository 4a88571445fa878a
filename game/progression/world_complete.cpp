#include "game/progression/world_complete.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "game/core/game_resources.h"
#include "game/core/lifecycle.h"

namespace game {

int WorldComplete::NextSceneIndex() {
    LevelManager* manager = LevelManager::Instance;
    const int level = LevelNumber::Value();
    if (manager && !manager->allScenes.empty() && level >= 1) {
        const auto& name = manager->allScenes[static_cast<size_t>((level - 1) % manager->allScenes.size())];
        const auto& build = engine::Runtime::Get().BuildScenes();
        auto it = std::find(build.begin(), build.end(), name);
        if (it != build.end()) return static_cast<int>(it - build.begin());
    }
    return LevelLoad::CurrentSceneIndex.get();
}

void WorldComplete::HandOver() {
    if (handedOver.Get() || LevelLoad::SceneChangeRunning()) return;
    handedOver.Get() = true;
    LevelNumber::SetValue(LevelNumber::Value() + levelIncrease);
    LevelLoad::LoadLevel(NextSceneIndex(), true);
}

}  // namespace game
