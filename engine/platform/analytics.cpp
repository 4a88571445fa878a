/*
 * Checks design events, stamps them with the local time and records them for the current runtime.
 * Both DesignEvent overloads go through Submit, which logs and drops an event without a runtime, a
 * valid id or a finite value. What passes reaches AnalyticsRecorder::Record, which stores it in
 * memory first and then appends a JSON line to the file.
 */
#include "engine/platform/analytics.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

bool Analytics::ValidEventId(std::string_view id) {
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = id.find(':', start);
        // An empty part is refused wherever it stands: "a::b" fails on its second part, and "a:"
        // fails because substr at the very end yields an empty view.
        const std::string_view part = id.substr(start, end == std::string_view::npos ? id.npos : end - start);
        if (part.empty() || part.size() > 64 || ++parts > 5) return false;
        // The cast matters where char is signed: bytes from 0x80 up would otherwise compare as
        // negative and be refused as control characters.
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

namespace {
void Submit(std::string_view id, std::optional<float> value) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Errorf("analytics: '{}' dropped: no runtime", id);
        return;
    }
    if (!Analytics::ValidEventId(id)) {
        Log::Errorf("analytics: '{}' dropped: an event id is 1-5 ':'-separated parts of 1-64 characters", id);
        return;
    }
    // JSON has no NaN or infinity; nlohmann would write either as null.
    if (value && !std::isfinite(*value)) {
        Log::Errorf("analytics: '{}' dropped: value is not a number", id);
        return;
    }
    rt->Module<AnalyticsRecorder>().Record(id, value);
}
}  // namespace

void Analytics::DesignEvent(std::string_view eventId) {
    Submit(eventId, std::nullopt);
}
void Analytics::DesignEvent(std::string_view eventId, float value) {
    Submit(eventId, value);
}

const std::vector<AnalyticsEvent>& Analytics::Events() {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::vector<AnalyticsEvent> none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->Module<AnalyticsRecorder>().Events() : none;
}

void AnalyticsRecorder::Record(std::string_view eventId, std::optional<float> value) {
    AnalyticsEvent e{DateTime::Now(), std::string(eventId), value};
    events_.push_back(e);
    const Runtime* rt = Runtime::Current();
    if (!rt || rt->DataDir().empty()) return;
    nlohmann::json line = {{"time", e.time.ToText()}, {"event", e.event}};
    if (value) line["value"] = *value;
    // Appending one short line per event: a crash loses at most that line.
    std::ofstream out(rt->DataDir() / Analytics::kFileName, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    out.flush();
    // Logged once per recorder. Later events still reopen the file, so appending resumes if the
    // cause goes away.
    if (!out && !warned_) {
        Log::Warningf("analytics: cannot append to {}; events are kept in memory only",
                      (rt->DataDir() / Analytics::kFileName).string());
        warned_ = true;
    }
}

}  // namespace engine
