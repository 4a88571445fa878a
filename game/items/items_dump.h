#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "inventories": {inventory name: {item name: count}} for every inventory of
// the content, in path order and each inventory's own item order.
void DumpInventories(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
