#include "game/presentation/presentation_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"

namespace game {

void DumpCamera(engine::Runtime&, nlohmann::json& dump) {
    nlohmann::json focus = nullptr;
    bool focusing = false;
    if (CameraFocusManager* m = CameraFocusManager::Instance) {
        focusing = m->IsFocusing();
        if (engine::Transform* t = m->FocusTarget()) focus = t->gameObject()->Name();
    }
    nlohmann::json zoom = nullptr;
    if (CameraController* c = CameraController::Instance) zoom = c->CurrentZoom();
    dump["camera"] = {{"focus", focus}, {"focusing", focusing}, {"zoom", zoom}};
}

}  // namespace game
