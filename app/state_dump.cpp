#include "app/state_dump.h"

#include <fstream>

#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/player/player_controller.h"
#include "game/ui/panels.h"

namespace carryall {

nlohmann::json StateDump(engine::Runtime& runtime) {
    nlohmann::json j;
    engine::Scene* s = runtime.ActiveScene();
    j["scene"] = {{"index", s ? s->BuildIndex() : -1}, {"name", s ? s->Name() : ""}};
    j["frame"] = runtime.GetClock().frameCount;
    j["time"] = runtime.GetClock().gameTime;
    nlohmann::json prefs = nlohmann::json::object();
    if (engine::PreferenceStore* store = engine::Prefs::Current()) {
        for (const auto& e : store->All()) std::visit([&](const auto& v) { prefs[e.key] = v; }, e.value);
    }
    j["prefs"] = prefs;

    nlohmann::json player = nlohmann::json::object();
    if (auto* pc = runtime.FindObjectOfType<game::PlayerController>()) {
        engine::Vector3 p = pc->transform().Position();
        player["position"] = {p.x, p.y, p.z};
    }
    j["player"] = player;

    nlohmann::json panels = nlohmann::json::array();
    for (auto* panel : runtime.FindObjectsOfType<game::GameUIPanel>(true))
        if (panel->IsActive()) panels.push_back(panel->Name());
    j["panels"] = panels;
    return j;
}

bool WriteStateDump(engine::Runtime& runtime, const std::filesystem::path& path, std::string& error) {
    std::ofstream f(path);
    if (!f || !(f << StateDump(runtime).dump(2) << '\n')) {
        error = "cannot write the state dump " + path.string();
        return false;
    }
    return true;
}

}  // namespace carryall
