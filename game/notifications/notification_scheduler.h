#pragma once
// Base of what fills the schedule: it sits beside the manager and answers
// its scheduling call.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/notifications/notification_manager.h"

namespace game {

class NotificationScheduler : public engine::Component {
public:
    engine::Ref<NotificationManager> manager;

    virtual void SchedulingEventHandler() {}

    void Created() override;
};

}  // namespace game
