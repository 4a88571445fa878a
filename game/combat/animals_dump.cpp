#include "game/combat/animals_dump.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/combat/animal_spawner.h"

namespace game {

void DumpAnimals(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json all = nlohmann::json::array();
    for (AnimalSpawner* s : runtime.FindObjectsOfType<AnimalSpawner>(true)) {
        int alive = 0;
        for (const auto& a : s->currentAnimals())
            if (a && a->IsLiving()) ++alive;
        all.push_back({{"spawner", s->gameObject()->Name()}, {"alive", alive}, {"killed", s->killedCount()}});
    }
    // By name, so that the order does not depend on which area opened first.
    std::sort(all.begin(), all.end(),
              [](const nlohmann::json& a, const nlohmann::json& b) { return a["spawner"] < b["spawner"]; });
    dump["animals"] = all;
}

}  // namespace game
