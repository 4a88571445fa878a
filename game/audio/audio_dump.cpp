#include "game/audio/audio_dump.h"

#include <nlohmann/json.hpp>

#include "engine/platform/vibration.h"

namespace game {

void DumpHaptics(engine::Runtime&, nlohmann::json& dump) {
    nlohmann::json haptics = nlohmann::json::object();
    for (const auto& [kind, count] : engine::Vibration::RequestCounts()) haptics[kind] = count;
    dump["haptics"] = haptics;
}

}  // namespace game
