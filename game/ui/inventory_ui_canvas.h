#pragma once
// A counter strip on the HUD: it starts when play starts, not on its own.
#include "engine/core/operations.h"
#include "game/ui/inventory_ui.h"

namespace game {

class Inventory_UI_Canvas : public Inventory_UI {
public:
    void Started() override {}
    // Bound to the game-start signal in the scene.
    void GameStart() { StartWatching(); }

    static void Operations(engine::OperationTable& ops) {
        ops.Add("GameStart", &Inventory_UI_Canvas::GameStart);
    }
};

}  // namespace game
