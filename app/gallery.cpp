#include "app/gallery.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/state_dump.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

namespace carryall {
namespace {

bool InWorld(const nlohmann::json& d) {
    return d.value("/scene/index"_json_pointer, -1) >= 2;
}

int CountAreas(const nlohmann::json& d, bool finishedOnly) {
    int n = 0;
    if (!d.contains("areas")) return 0;
    for (const auto& a : d["areas"])
        if (!finishedOnly || a.value("state", "") == "Finished") ++n;
    return n;
}

}  // namespace

Gallery::Gallery(std::filesystem::path folder) : folder_(std::move(folder)) {
    moments_ = {
        {"01-start", [](const nlohmann::json& d) { return InWorld(d) && d.value("time", 0.0) >= 4.0; }, 0.0},
        {"02-first-unlock", [](const nlohmann::json& d) { return CountAreas(d, true) >= 1; }, 0.25},
        {"03-customers-eating",
         [](const nlohmann::json& d) {
             int seated = 0;
             if (d.contains("customers"))
                 for (const auto& c : d["customers"].value("list", nlohmann::json::array()))
                     if (c.value("step", "") == "Behaviour_Sit") ++seated;
             return seated >= 2;
         },
         3.0},
        {"04-hunting",
         [](const nlohmann::json& d) { return d.value("/player/mode"_json_pointer, std::string()) == "fight"; },
         2.0},
        {"05-workers",
         [](const nlohmann::json& d) { return d.contains("workers") && d["workers"].size() >= 3; }, 15.0},
        {"06-last-unlock",
         [](const nlohmann::json& d) {
             const int all = CountAreas(d, false);
             return all > 0 && CountAreas(d, true) == all;
         },
         1.0},
    };
}

bool Gallery::WantsFrame(engine::Runtime& runtime, double gameSeconds) {
    if (pending_ >= 0) return true;
    for (size_t i = 0; i < moments_.size(); ++i)
        if (!moments_[i].shot && moments_[i].dueAt >= 0 && gameSeconds >= moments_[i].dueAt) {
            pending_ = static_cast<int>(i);
            return true;
        }
    if (gameSeconds < nextLook_) return false;
    nextLook_ = gameSeconds + kLookEvery;
    const nlohmann::json dump = StateDump(runtime);
    for (Moment& m : moments_)
        if (!m.shot && m.dueAt < 0 && m.seen(dump)) m.dueAt = gameSeconds + m.delay;
    return false;
}

bool Gallery::TakeShot(engine::Runtime& runtime) {
    if (pending_ < 0) return true;
    Moment& m = moments_[static_cast<size_t>(pending_)];
    pending_ = -1;
    m.shot = true;
    const std::filesystem::path file = folder_ / (m.name + ".png");
    if (!runtime.Module<engine::Renderer>().Screenshot(file.string())) {
        std::fprintf(stderr, "carryall: cannot write the gallery shot %s\n", file.string().c_str());
        return false;
    }
    written_.push_back(file.string());
    return true;
}

bool Gallery::Done() const {
    for (const Moment& m : moments_)
        if (!m.shot) return false;
    return true;
}

std::vector<std::string> Gallery::Missing() const {
    std::vector<std::string> out;
    for (const Moment& m : moments_)
        if (!m.shot) out.push_back(m.name);
    return out;
}

}  // namespace carryall
