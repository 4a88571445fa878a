#include "app/state_dump.h"

#include <exception>
#include <fstream>
#include <string>
#include <variant>

#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/register.h"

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

    game::DumpState(runtime, j);
    return j;
}

bool WriteStateDump(engine::Runtime& runtime, const std::filesystem::path& path, std::string& error) {
    nlohmann::json dump;
    try {
        dump = StateDump(runtime);
    } catch (const std::exception& e) {
        error = "cannot make the state dump: " + std::string(e.what());
        return false;
    }
    std::ofstream f(path);
    if (!f || !(f << dump.dump(2) << '\n')) {
        error = "cannot write the state dump " + path.string();
        return false;
    }
    return true;
}

}  // namespace carryall
