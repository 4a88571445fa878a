#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace game {

// "notifications": [{time, title, text}] of the reminders now scheduled on
// the desktop's service, in the order they were scheduled; empty on any other.
void DumpNotifications(engine::Runtime& runtime, nlohmann::json& dump);

}  // namespace game
