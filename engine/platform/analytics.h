#pragma once
// Design events ("TutorialStep:3_Pick_Burger"): appended as JSON lines
// {"time": "<ISO local time>", "event": "..."} to analytics.jsonl in the
// data directory, and kept in memory per runtime. A runtime without a data
// directory keeps them in memory only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/datetime.h"

namespace engine {

struct AnalyticsEvent {
    DateTime time;
    std::string event;
    std::optional<float> value;
};

class Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Event ids are 1..5 parts separated by ':', each 1..64 characters with
    // no control characters; anything else is refused with an error.
    static void DesignEvent(std::string_view eventId);
    static void DesignEvent(std::string_view eventId, float value);
    // The current runtime's events so far.
    static const std::vector<AnalyticsEvent>& Events();
    static bool ValidEventId(std::string_view eventId);
};

// The per-runtime store behind Analytics.
class AnalyticsRecorder : public Subsystem {
public:
    void Record(std::string_view eventId, std::optional<float> value);
    const std::vector<AnalyticsEvent>& Events() const { return events_; }

private:
    std::vector<AnalyticsEvent> events_;
    bool warned_ = false;
};

}  // namespace engine
