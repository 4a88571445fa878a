/*
 * Lists the open panels by name, pop-ups included; with none open, the key still holds an empty
 * array.
 */
#include "game/ui/ui_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/ui/panels.h"

namespace game {

void DumpPanels(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json panels = nlohmann::json::array();
    for (auto* panel : runtime.FindObjectsOfType<GameUIPanel>(true))
        if (panel->IsActive()) panels.push_back(panel->Name());
    dump["panels"] = panels;
}

}  // namespace game
