#pragma once

namespace game {

void RegisterNotificationsTypes();

}  // namespace game
