#pragma once
// A platform without local notifications: everything does nothing.
#include "game/notifications/i_notification_impl.h"

namespace game {

class NotificationImpl_Noop : public INotificationImpl {
public:
    engine::Routine Initialize(NotificationManager&) override { co_return; }
    void RemoveAllNotifications() override {}
    std::optional<std::string> GetLastNotificationCustomData() override { return std::nullopt; }
    void ScheduleNotification(const std::string&, const std::string&, const engine::DateTime&,
                              const std::optional<std::string>&) override {}
};

}  // namespace game
