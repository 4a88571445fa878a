/*
 * Builds one JSON document from the runtime's scene and clock, the current preference store and
 * the game's own sections, then writes it to a file. Bad UTF-8 must not stop the dump: saved text
 * is repaired entry by entry so the affected keys can be listed, and whatever the game adds is
 * covered by a second, replacing pass at write time.
 */
#include "app/state_dump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/prefs.h"
#include "game/register.h"

namespace carryall {
namespace {

// Text as JSON can carry it: a damaged store may hold any bytes. True when
// something was replaced.
bool MakeValidUtf8(std::string& text) {
    // Storing the bytes checks nothing; it is `dump` that throws on invalid UTF-8, so a trial dump
    // serves as the test.
    const nlohmann::json j = text;
    try {
        (void)j.dump();
        return false;
    } catch (const nlohmann::json::type_error&) {
        // Dumping with replacement and parsing the result back yields the same text with U+FFFD
        // for the bad bytes.
        text = nlohmann::json::parse(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                   .get<std::string>();
        return true;
    }
}

}  // namespace

nlohmann::json StateDump(engine::Runtime& runtime) {
    nlohmann::json j;
    engine::Scene* s = runtime.ActiveScene();
    // Without an active scene the index is -1 and the name is empty.
    j["scene"] = {{"index", s ? s->BuildIndex() : -1}, {"name", s ? s->Name() : ""}};
    j["frame"] = runtime.GetClock().frameCount;
    j["time"] = runtime.GetClock().gameTime;
    nlohmann::json prefs = nlohmann::json::object();
    nlohmann::json replaced = nlohmann::json::array();
    if (engine::PreferenceStore* store = engine::Prefs::Current()) {
        for (auto& e : store->All()) {
            bool bad = MakeValidUtf8(e.key);
            // The call stands before `|| bad` so that the value is repaired even when the key was
            // already bad.
            if (auto* text = std::get_if<std::string>(&e.value)) bad = MakeValidUtf8(*text) || bad;
            if (bad) replaced.push_back(e.key);
            std::visit([&](const auto& v) { prefs[e.key] = v; }, e.value);
        }
    }
    j["prefs"] = prefs;
    if (!replaced.empty()) {
        std::string keys = replaced.dump();
        // Only the log line is shortened; the JSON carries the full list.
        if (keys.size() > 200) keys = keys.substr(0, 200) + "...";
        engine::Log::Warningf(
            "state dump: saved text that is not valid UTF-8 is written with U+FFFD for the keys {} "
            "(listed under \"notValidUtf8\")",
            keys);
        j["notValidUtf8"] = replaced;
    }

    game::DumpState(runtime, j);
    return j;
}

bool WriteStateDump(engine::Runtime& runtime, const std::filesystem::path& path, std::string& error) {
    std::string text;
    try {
        const nlohmann::json dump = StateDump(runtime);
        try {
            text = dump.dump(2);
        } catch (const nlohmann::json::type_error&) {
            // A game section carried bad text; written all the same.
            engine::Log::Warning("state dump: text that is not valid UTF-8 is written with U+FFFD");
            text = dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    } catch (const std::exception& e) {
        error = "cannot make the state dump: " + std::string(e.what());
        return false;
    }
    text += '\n';
    // Checked through to the close: a full disk must not pass for a dump.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // `errno` is read straight after each failing call, before another can change it. The file is
    // closed even after a failed write, and the first failure is the one reported.
    int failure = f ? 0 : errno;
    if (f && std::fwrite(text.data(), 1, text.size(), f) != text.size()) failure = errno;
    if (f && std::fclose(f) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = "cannot write the state dump " + path.string() + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace carryall
