#include "game/notifications/notification_impl_android.h"

#include "engine/platform/notifications.h"
#include "game/notifications/notification_manager.h"

namespace game {

engine::Routine NotificationImpl_Android::Initialize(NotificationManager& m) {
    manager = &m;
    engine::INotificationService& service = engine::Notifications::Service();
    service.DeleteChannel(channelId);
    service.RegisterChannel({channelId, channelName, 3, channelName});
    service.CancelAll();
    co_return;
}

void NotificationImpl_Android::RemoveAllNotifications() {
    engine::Notifications::Service().CancelAll();
}

std::optional<std::string> NotificationImpl_Android::GetLastNotificationCustomData() {
    return engine::Notifications::Service().LastNotificationIntent();
}

void NotificationImpl_Android::ScheduleNotification(const std::string& title, const std::string& body,
                                                    const engine::DateTime& targetDate,
                                                    const std::optional<std::string>& intent) {
    engine::Notification n;
    n.title = title;
    n.text = body;
    n.fireTime = targetDate;
    n.style = kStyle;
    if (NotificationManager* m = manager.get()) {
        n.smallIcon = m->SmallIcon();
        n.largeIcon = m->LargeIcon();
        n.colour = m->AccentColor();
    }
    n.intentData = intent;
    n.channel = channelId;
    engine::Notifications::Service().Send(n);
}

}  // namespace game
