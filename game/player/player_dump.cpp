/*
 * Starts from an empty object and fills in the position only when a PlayerController is found, so
 * the player key is written either way.
 */
#include "game/player/player_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/player/player_controller.h"

namespace game {

void DumpPlayer(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json player = nlohmann::json::object();
    if (auto* pc = runtime.FindObjectOfType<PlayerController>()) {
        engine::Vector3 p = pc->transform().Position();
        player["position"] = {p.x, p.y, p.z};
    }
    dump["player"] = player;
}

}  // namespace game
