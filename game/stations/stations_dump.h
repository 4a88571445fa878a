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

// "minables": [{name, health, state}] for the minables out in the world;
// state is "active", "countdown" (growing back) or "used".
void DumpMinables(engine::Runtime& runtime, nlohmann::json& dump);

// "trucks": [{name, state, delivered}]: where the truck is in its cycle and
// the items it has unloaded this run.
void DumpTrucks(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
