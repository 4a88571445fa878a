#include "game/notifications/notifications_dump.h"

#include <nlohmann/json.hpp>

#include "engine/platform/notifications.h"

namespace game {

void DumpNotifications(engine::Runtime&, nlohmann::json& dump) {
    nlohmann::json list = nlohmann::json::array();
    if (engine::DesktopNotifications* d = engine::Notifications::Desktop())
        for (const auto& s : d->Pending())
            list.push_back({{"time", s.notification.fireTime.ToText()},
                            {"title", s.notification.title},
                            {"text", s.notification.text}});
    dump["notifications"] = list;
}

}  // namespace game
