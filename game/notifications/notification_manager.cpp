#include "game/notifications/notification_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/notifications/notification_impl_android.h"

namespace game {

void NotificationManager::Created() {
    if (NotificationManager* other = Instance.get(); other && other != this) {
        // A duplicate has no platform side: it must leave without touching
        // the real manager's schedule.
        state_.duplicate = true;
        engine::Runtime::Get().Destroy(gameObject());
        return;
    }
    Instance.Set(this);
    engine::Runtime::Get().DontDestroyOnLoad(gameObject());
    if (!state_.impl) state_.impl = std::make_unique<NotificationImpl_Android>();
}

void NotificationManager::Started() {
    INotificationImpl* i = impl();
    if (state_.duplicate || !i) return;
    LastNotificationData = i->GetLastNotificationCustomData();
    StartRoutine(i->Initialize(*this));
}

void NotificationManager::CancelAll() {
    if (INotificationImpl* i = impl()) i->RemoveAllNotifications();
}

void NotificationManager::Reschedule() {
    CancelAll();
    Scheduling.Invoke();
}

void NotificationManager::AppPaused(bool paused) {
    if (state_.duplicate) return;
    if (paused) {
        Reschedule();
    } else {
        CancelAll();
    }
}

void NotificationManager::AppQuitting() {
    if (state_.duplicate) return;
    Reschedule();
    state_.quit = true;
}

void NotificationManager::Destroyed() {
    if (state_.duplicate) return;
    if (!state_.quit) Reschedule();
    Instance.Release(this);
}

void NotificationManager::ScheduleNotification(const std::string& title, const std::string& body,
                                               engine::DateTime targetDate, const std::optional<std::string>& intent) {
    if (testMode) {
        const engine::DateTime now = engine::DateTime::Now();
        const auto hours = static_cast<int64_t>((targetDate - now).TotalHours());
        targetDate = now + engine::TimeSpan::FromSeconds(static_cast<double>(hours));
    }
    engine::Log::Info(fmt::format("Scheduling notification, title: {}, body: {}, date: {} intent: {}", title, body,
                                  targetDate.ToText(), intent ? *intent : std::string("NULL")));
    if (INotificationImpl* i = impl()) i->ScheduleNotification(title, body, targetDate, intent);
}

}  // namespace game
