#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "workers": [{kind, task, position, carried, idle}]: each hired worker by
// its template's name, its current task by class ("" before the first),
// carried counts by item type name, and the seconds so far in total
// without a task.
void DumpWorkers(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
