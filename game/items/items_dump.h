#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "inventories": {inventory name: {item name: count}} for every inventory of
// the content, an empty object for an empty one.
void DumpInventories(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
