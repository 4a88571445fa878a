#pragma once
// One authored reminder: its texts and how many hours after the day's
// reference time it fires.
#include <string>

#include "engine/core/fields.h"

namespace game {

struct NotificationData {
    std::string title;
    std::string body;
    int delay = 0;

    const std::string& Title() const { return title; }
    const std::string& Body() const { return body; }
    int Delay() const { return delay; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("title", title);
        v.Field("body", body);
        v.Field("delay", delay);
    }
};

}  // namespace game
