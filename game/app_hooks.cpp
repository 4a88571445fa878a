#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/items/items.h"
#include "game/items/items_dump.h"
#include "game/player/player_dump.h"
#include "game/register.h"
#include "game/ui/ui_dump.h"

namespace game {

void WindowReady(engine::Runtime&) {
    ItemType::BakeIcons();
}

void DumpState(engine::Runtime& runtime, nlohmann::json& dump) {
    DumpPlayer(runtime, dump);
    DumpPanels(runtime, dump);
    DumpInventories(runtime, dump);
}

}  // namespace game
