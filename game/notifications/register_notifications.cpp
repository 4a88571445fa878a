#include "game/notifications/register_notifications.h"

#include "engine/content/registry.h"
#include "game/notifications/notification_manager.h"
#include "game/notifications/notification_scheduler_preset.h"

namespace game {

void RegisterNotificationsTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<NotificationManager>();
    TypeRegistry::RegisterComponent<NotificationScheduler_Preset>();
}

}  // namespace game
