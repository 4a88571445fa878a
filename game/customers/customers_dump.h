#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "customers": {active, vip, served, servedInScene, paid, list: [{step,
// position, vip}]}: customers out of their pools now (ordinary and VIP),
// customers who paid and left (in the whole run, and since the scene that is
// loaded now came), the cash that reached the desks' stacks; each customer's
// current step by class ("" while it is about to start).
void DumpCustomers(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
