#include "game/notifications/notification_scheduler_preset.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"

namespace game {

int NotificationScheduler_Preset::AdvanceOffset(const engine::DateTime& today) {
    const std::string todayText = today.Date().ToText();
    if (!engine::Prefs::HasKey(kOffsetDateKey)) engine::Prefs::SetString(kOffsetDateKey, todayText);
    int offset = engine::Prefs::GetInt(kOffsetKey, 0);
    // A date that does not read back counts as another day, and is rewritten.
    const std::optional<engine::DateTime> stored = engine::DateTime::Parse(engine::Prefs::GetString(kOffsetDateKey));
    if (!stored || !stored->SameDate(today)) {
        engine::Prefs::SetString(kOffsetDateKey, todayText);
        engine::Prefs::SetInt(kOffsetKey, ++offset);
    }
    engine::Log::Info(fmt::format("LastOffsetDate: {}, offset: {}", engine::Prefs::GetString(kOffsetDateKey), offset));
    return offset;
}

void NotificationScheduler_Preset::SchedulingEventHandler() {
    NotificationManager* m = manager.get();
    if (!m || notifications.empty()) return;
    const engine::DateTime now = engine::DateTime::Now();
    const int r = engine::Random::Int(0, std::max(maxRandomDelay, 0));
    const engine::DateTime base =
        now + engine::TimeSpan::FromHours(referenceHour - now.Hour()) + engine::TimeSpan::FromMinutes(r - now.Minute());
    const int offset = AdvanceOffset(now);
    const int n = static_cast<int>(notifications.size());
    for (int i = 0; i < n; ++i) {
        const NotificationData& texts = notifications[static_cast<size_t>(((i + offset) % n + n) % n)];
        const engine::DateTime fire = base + engine::TimeSpan::FromHours(notifications[static_cast<size_t>(i)].delay);
        // The hours part of the span, not its total: a day and six hours ahead counts as six.
        if ((fire - now).Hours() >= silenceHours) m->ScheduleNotification(texts.title, texts.body, fire);
    }
}

}  // namespace game
