#pragma once
// Puts the saved level number on the HUD's level ring. An authored call can
// only pass a constant, and the ring would keep showing level 1 once a
// finished world has raised the level.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/game_resources.h"
#include "game/progression/level_progress_circle.h"

namespace game {

class LevelNumberDisplay : public engine::Component {
public:
    // The ring on this object when not set.
    engine::Ref<LevelProgress_Circle> ring;
    LevelNumber* levelNumber = nullptr;

    // The level the ring should show: the live resource's value, or its
    // default while no resource manager has loaded it.
    int Level() const;
    void ShowLevel();

    void Fields(engine::FieldVisitor& v) override {
        v.Field("ring", ring);
        v.Field("levelNumber", levelNumber);
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("ShowLevel", &LevelNumberDisplay::ShowLevel); }
};

}  // namespace game
