#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "tables": [{name, seats: ["free" | "taken" | "trash"]}] for every unlocked
// table: a seat is free in its table's queue, taken while a customer walks to
// it or sits on it, trash once its customer left a dirty plate.
void DumpTables(engine::Runtime& runtime, nlohmann::json& dump);

// "factories": [{name, unlocked, producing, made}]: whether material is in
// the working point, and the products made this run.
void DumpFactories(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
