#pragma once
// Local notifications on the phone's notification service (on the desktop,
// the engine's stand-in that keeps the schedule in notifications.json).
#include "engine/core/ref.h"
#include "game/notifications/i_notification_impl.h"

namespace engine {
class INotificationService;
}

namespace game {

class NotificationImpl_Android : public INotificationImpl {
public:
    static constexpr const char* channelId = "local_notifications";
    static constexpr const char* channelName = "Local Notifications";
    // Big text.
    static constexpr int kStyle = 2;

    engine::Ref<NotificationManager> manager;

    engine::Routine Initialize(NotificationManager& m) override;
    void RemoveAllNotifications() override;
    std::optional<std::string> GetLastNotificationCustomData() override;
    void ScheduleNotification(const std::string& title, const std::string& body, const engine::DateTime& targetDate,
                              const std::optional<std::string>& intent) override;
};

}  // namespace game
