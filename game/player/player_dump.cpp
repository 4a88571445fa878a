#include "game/player/player_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/player/character_hp.h"
#include "game/player/character_mode_swap.h"
#include "game/player/player_controller.h"
#include "game/player/player_tool_manager.h"

namespace game {

void DumpPlayer(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json player = nlohmann::json::object();
    if (auto* pc = runtime.FindObjectOfType<PlayerController>()) {
        engine::Vector3 p = pc->transform().Position();
        player["position"] = {p.x, p.y, p.z};
        if (auto* hp = pc->gameObject()->GetComponent<CharacterHP>()) {
            player["health"] = hp->currentHealth();
            player["maxHealth"] = hp->maxHealth();
        }
        if (auto* swap = pc->gameObject()->GetComponent<CharacterModeSwap>())
            player["mode"] = swap->FightMode() ? "fight" : "carry";
    }
    dump["player"] = player;
}

void DumpTools(engine::Runtime&, nlohmann::json& dump) {
    nlohmann::json owned = nlohmann::json::array();
    for (int i = 0; i < kDestrcutionTypeCount; ++i) {
        const auto t = static_cast<DestrcutionType>(i);
        if (PlayerToolManager::UnlockedTool(t)) owned.push_back(NameOf(t));
    }
    dump["tools"] = owned;
}

}  // namespace game
