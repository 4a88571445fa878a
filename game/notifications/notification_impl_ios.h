#pragma once
// The other phone platform: not built yet, so it does nothing.
#include "game/notifications/i_notification_impl.h"

namespace game {

class NotificationImpl_iOS : public INotificationImpl {
public:
    bool authorized = false;

    engine::Routine Initialize(NotificationManager&) override { co_return; }
    void RemoveAllNotifications() override {}
    std::optional<std::string> GetLastNotificationCustomData() override { return std::nullopt; }
    void ScheduleNotification(const std::string&, const std::string&, const engine::DateTime&,
                              const std::optional<std::string>&) override {}
};

}  // namespace game
