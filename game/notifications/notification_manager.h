#pragma once
// The one notification manager: whenever the app goes to the background or
// ends, every pending reminder is cancelled and its schedulers put a fresh
// set in; coming back cancels them.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/colour.h"
#include "engine/platform/datetime.h"
#include "game/core/single_instance.h"
#include "game/notifications/i_notification_impl.h"

namespace game {

class NotificationManager : public engine::Component {
public:
    static inline SingleInstance<NotificationManager> Instance;
    // Custom data of the notification the app was opened from.
    static inline engine::PerWorld<std::optional<std::string>> LastNotificationData{std::nullopt};

    engine::Event<> Scheduling;
    // Hours become seconds, to see a day's schedule fire in a minute.
    bool testMode = false;
    engine::Colour accentColor{1.f, 1.f, 1.f, 1.f};
    std::string smallIcon = "icon_0";
    std::string largeIcon = "icon_1";

    const engine::Colour& AccentColor() const { return accentColor; }
    const std::string& SmallIcon() const { return smallIcon; }
    const std::string& LargeIcon() const { return largeIcon; }
    INotificationImpl* impl() const { return state_.impl.get(); }
    // Replaces the platform side (before start).
    void SetImpl(std::unique_ptr<INotificationImpl> impl) { state_.impl = std::move(impl); }

    void ScheduleNotifications() { Scheduling.Invoke(); }
    void ScheduleNotification(const std::string& title, const std::string& body, engine::DateTime targetDate,
                              const std::optional<std::string>& intent = std::nullopt);

    void Created() override;
    void Started() override;
    void AppPaused(bool paused) override;
    void AppQuitting() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("testMode", testMode);
        v.Field("accentColor", accentColor);
        v.Field("smallIcon", smallIcon);
        v.Field("largeIcon", largeIcon);
    }

private:
    void CancelAll();
    void Reschedule();

    struct State {
        std::unique_ptr<INotificationImpl> impl;
        bool duplicate = false;
        // Scheduled on the way out already: teardown leaves that schedule be.
        bool quit = false;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
