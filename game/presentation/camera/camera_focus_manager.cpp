#include "game/presentation/camera/camera_focus_manager.h"

#include "engine/core/runtime.h"
#include "game/ui/panels.h"

namespace game {

void CameraFocusManager::SetTemporaryFocus(engine::Transform* Target, std::function<void()> OnFocus,
                                           bool plugOut, float FocusDuration, float AfterPanelDelay,
                                           engine::Vector3 tempOffset, float Customspeed) {
    Request r;
    r.transform = engine::Ref<engine::Transform>(Target);
    r.point = Target ? Target->Position() : engine::Vector3(0.f);
    r.followsTransform = true;
    r.onFocus = std::move(OnFocus);
    r.plugOut = plugOut;
    r.duration = FocusDuration;
    r.afterPanelDelay = AfterPanelDelay;
    r.offset = tempOffset;
    r.speed = Customspeed;
    Request_(std::move(r));
}

void CameraFocusManager::SetTemporaryFocus(engine::Vector3 Target, std::function<void()> OnFocus,
                                           bool plugOut, float FocusDuration, float AfterPanelDelay,
                                           engine::Vector3 tempOffset, float Customspeed) {
    Request r;
    r.point = Target;
    r.onFocus = std::move(OnFocus);
    r.plugOut = plugOut;
    r.duration = FocusDuration;
    r.afterPanelDelay = AfterPanelDelay;
    r.offset = tempOffset;
    r.speed = Customspeed;
    Request_(std::move(r));
}

void CameraFocusManager::Request_(Request r) {
    CameraFocusManager* m = Instance;
    if (!m) {
        if (r.onFocus) r.onFocus();
        return;
    }
    m->Focus(std::move(r));
}

void CameraFocusManager::DisableTempFocus() {
    CameraFocusManager* m = Instance;
    if (!m) return;
    m->CancelInvoke("FinishFocus");
    m->FinishFocus();
}

bool CameraFocusManager::HoldsInput() {
    CameraFocusManager* m = Instance;
    return m && m->live.focusing && m->live.isPlugedOut;
}

void CameraFocusManager::SetMainFocus(ICameraTarget* target) {
    CameraFocusManager* m = Instance;
    if (!m || !target) return;
    m->live.mainTarget = engine::Ref<ICameraTarget>(target);
    if (CameraController* c = m->Controller()) c->SetPositionFunc(target->CamlookPos(), true);
}

void CameraFocusManager::Focus(Request r) {
    if (!live.canFocus) {
        // Replayed once the menus are closed, with the usual glide and no offset.
        live.afterPanelDelay = r.afterPanelDelay;
        r.afterPanelDelay = kDefaultAfterPanelDelay;
        r.offset = engine::Vector3(0.f);
        r.speed = kDefaultSpeed;
        live.saved = std::move(r);
        return;
    }
    live.saved.reset();
    CameraController* c = Controller();
    if (c) c->FollowSpeed = live.startfollowSpeed * r.speed;
    ICameraTarget* main = live.mainTarget.get();
    if (r.plugOut && main) main->Plug(false);
    // A focus that replaces one which unplugged the input still owes the plug back.
    live.isPlugedOut = (live.focusing && live.isPlugedOut) || r.plugOut;
    live.focusing = true;
    live.focusTransform = r.followsTransform ? r.transform : engine::Ref<engine::Transform>();
    if (c) {
        if (r.followsTransform) {
            // A target that goes away leaves the camera where it last was.
            c->SetPositionFunc(
                [t = r.transform, last = r.point, off = r.offset]() mutable {
                    if (engine::Transform* tr = t.get()) last = tr->Position();
                    return last + off;
                },
                false);
        } else {
            c->SetPositionFunc([p = r.point + r.offset] { return p; }, false);
        }
    }
    live.onFocus = std::move(r.onFocus);
    CancelInvoke("FinishFocus");
    Invoke("FinishFocus", r.duration);
}

void CameraFocusManager::SetIsInPanel() {
    live.canFocus = false;
}

void CameraFocusManager::SetNotInPanel() {
    live.canFocus = true;
    if (live.saved) Invoke("CallSavedTemp", live.afterPanelDelay);
}

void CameraFocusManager::CallSavedTemp() {
    if (!live.saved) return;
    Request r = std::move(*live.saved);
    live.saved.reset();
    // The object to look at went away while the menu was open.
    if (r.followsTransform && !r.transform) return;
    Focus(std::move(r));
}

void CameraFocusManager::FinishFocus() {
    CameraController* c = Controller();
    ICameraTarget* main = live.mainTarget.get();
    if (c) {
        c->FollowSpeed = live.startfollowSpeed;
        c->SetPositionFunc(main ? main->CamlookPos() : LookPosFunc(), false);
    }
    // With a menu open the input stays unplugged; the player plugs itself
    // back in when the last menu closes.
    if (live.isPlugedOut && main && !GameUIPanelsManager::IsAnyPanelActive()) main->Plug(true);
    live.isPlugedOut = false;
    live.focusing = false;
    live.focusTransform = engine::Ref<engine::Transform>();
    // An arrival that never came is not announced on the way back.
    live.onFocus = nullptr;
}

void CameraFocusManager::Created() {
    CameraFocusManager* other = Instance;
    if (other && other != this) {
        engine::Runtime::Get().Destroy(this);
        return;
    }
    Instance.Set(this);
    live.controller = engine::Ref<CameraController>(gameObject()->GetComponent<CameraController>());
    if (CameraController* c = Controller()) live.startfollowSpeed = c->FollowSpeed;
}

void CameraFocusManager::Started() {
    // A menu that opened before us has already signalled.
    live.canFocus = !GameUIPanelsManager::IsAnyPanelActive();
    GameUIPanelsManager::OnAnyPanelShow().Add(this, &CameraFocusManager::SetIsInPanel);
    GameUIPanelsManager::OnAllPanelsHide().Add(this, &CameraFocusManager::SetNotInPanel);
}

void CameraFocusManager::Tick() {
    if (!live.onFocus) return;
    CameraController* c = Controller();
    if (!c || c->distanceFromTarget() >= kArrivedSqrDistance) return;
    std::function<void()> f = std::move(live.onFocus);
    live.onFocus = nullptr;
    f();
}

void CameraFocusManager::Operations(engine::OperationTable& ops) {
    ops.Add("FinishFocus", &CameraFocusManager::FinishFocus);
    ops.Add("CallSavedTemp", &CameraFocusManager::CallSavedTemp);
    ops.Add("SetIsInPanel", &CameraFocusManager::SetIsInPanel);
    ops.Add("SetNotInPanel", &CameraFocusManager::SetNotInPanel);
}

}  // namespace game
