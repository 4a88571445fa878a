#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "autoplay": {goal, finished: {kind: count}, stuck: seconds}, when the bot plays.
void DumpAutoplay(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
