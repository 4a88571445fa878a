#include "game/presentation/presentation_dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/presentation/components/text_popup.h"
#include "game/presentation/splash/unlock_pop.h"
#include "engine/ui/world_label.h"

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

void DumpPresentation(engine::Runtime& runtime, nlohmann::json& dump) {
    nlohmann::json pops = nlohmann::json::array();
    for (UnlockPop* p : runtime.FindObjectsOfType<UnlockPop>())
        if (p->IsPopping()) pops.push_back(p->gameObject()->Name());
    dump["unlockPops"] = pops;
    nlohmann::json popups = nlohmann::json::array();
    for (TextPopup* p : runtime.FindObjectsOfType<TextPopup>())
        if (p->Amount_txt) popups.push_back(p->Amount_txt->text);
    dump["popups"] = popups;
}

}  // namespace game
