#include "game/autoplay/autoplay_dump.h"

#include <nlohmann/json.hpp>

#include "game/autoplay/autoplay.h"

namespace game {

void DumpAutoplay(engine::Runtime& runtime, nlohmann::json& dump) {
    const Autoplay* bot = runtime.GetSubsystem<Autoplay>();
    if (!bot) return;
    nlohmann::json finished = nlohmann::json::object();
    for (const auto& [kind, count] : bot->Finished()) finished[kind] = count;
    dump["autoplay"] = {{"goal", bot->CurrentGoal()}, {"finished", finished}, {"stuck", bot->Stuck()}};
}

}  // namespace game
