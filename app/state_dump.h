#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace carryall {

// The game state as JSON: scene, frame, time, every saved key, then the
// sections the game adds (game::DumpState).
nlohmann::json StateDump(engine::Runtime& runtime);
bool WriteStateDump(engine::Runtime& runtime, const std::filesystem::path& path, std::string& error);

}  // namespace carryall
