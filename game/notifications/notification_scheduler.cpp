#include "game/notifications/notification_scheduler.h"

namespace game {

void NotificationScheduler::Created() {
    manager = GetComponent<NotificationManager>();
    if (NotificationManager* m = manager.get()) m->Scheduling.Add(this, &NotificationScheduler::SchedulingEventHandler);
}

}  // namespace game
