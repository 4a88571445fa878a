#pragma once
// The platform side of local notifications, behind one small interface.
#include <optional>
#include <string>

#include "engine/core/routine.h"
#include "engine/platform/datetime.h"

namespace game {

class NotificationManager;

class INotificationImpl {
public:
    virtual ~INotificationImpl() = default;
    virtual engine::Routine Initialize(NotificationManager& manager) = 0;
    virtual void RemoveAllNotifications() = 0;
    // Custom data of the notification that opened the app.
    virtual std::optional<std::string> GetLastNotificationCustomData() = 0;
    virtual void ScheduleNotification(const std::string& title, const std::string& body,
                                      const engine::DateTime& targetDate,
                                      const std::optional<std::string>& intent) = 0;
};

}  // namespace game
