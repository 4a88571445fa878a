#pragma once
// The day's reminders from an authored list: each fires a number of hours
// after today's reference hour (plus a few random minutes), those too soon
// are skipped, and the texts move on by one entry per calendar day.
#include <vector>

#include "engine/core/fields.h"
#include "engine/platform/datetime.h"
#include "game/notifications/notification_data.h"
#include "game/notifications/notification_scheduler.h"

namespace game {

class NotificationScheduler_Preset : public NotificationScheduler {
public:
    static constexpr const char* kOffsetKey = "NotificationOffset";
    static constexpr const char* kOffsetDateKey = "NotificationOffsetDate";

    std::vector<NotificationData> notifications;
    int referenceHour = 19;
    // Minutes.
    int maxRandomDelay = 30;
    int silenceHours = 2;

    void SchedulingEventHandler() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("notifications", notifications);
        v.Field("referenceHour", referenceHour);
        v.Field("maxRandomDelay", maxRandomDelay);
        v.Field("silenceHours", silenceHours);
    }

    // The content offset, advanced once per calendar day it is asked on.
    static int AdvanceOffset(const engine::DateTime& today);
};

}  // namespace game
