#include "game/presentation/splash/unlock_pop.h"

#include "game/presentation/camera/camera_focus_manager.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/audio/audio_events.h"
#include "game/core/scriptable_values.h"
#include "game/presentation/components/text_popup.h"
#include "game/presentation/splash/splash_lerper.h"

namespace game {

// The pose the targets are authored in is where every pop ends, also when
// a second pop interrupts the first.
void UnlockPop::Created() {
    rest_.clear();
    for (const auto& t : targets) {
        if (!t) continue;
        if (!eachChild) {
            rest_.push_back({t, t->Position(), t->LocalScale()});
            continue;
        }
        for (size_t i = 0; i < t->ChildCount(); ++i) {
            engine::Transform* c = t->GetChild(i);
            rest_.push_back({c, c->Position(), c->LocalScale()});
        }
    }
}

void UnlockPop::PutAtRest() {
    for (const Rest& r : rest_.Get())
        if (r.target) {
            r.target->SetPosition(r.position);
            r.target->SetLocalScale(r.scale);
        }
}

void UnlockPop::Unlock(bool) {
    if (!IsPopping()) return;
    StopAllSplashes();
    PutAtRest();
    ReshapeNavigation();
}

void UnlockPop::OnSplashEnds() {
    if (IsPopping()) return;
    ReshapeNavigation();
    PopEnded.Invoke();
}

// A bought obstacle is carved into the mesh in the frame it appears, shrunk
// and raised by the pop; carve it again where it came to rest.
void UnlockPop::ReshapeNavigation() {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::PhysicsWorld* world = rt ? rt->GetSubsystem<engine::PhysicsWorld>() : nullptr;
    if (!world) return;
    std::vector<engine::Collider*> colliders;
    for (const Rest& r : rest_.Get()) {
        if (!r.target) continue;
        r.target->gameObject()->GetComponentsInChildren(colliders);
        for (engine::Collider* c : colliders)
            if (c->navRole != engine::NavRole::None && c->IsRegistered()) world->NavShapeChanged(c->Bounds());
    }
}

void UnlockPop::JustUnlocked() {
    game::Splasher* s = runner ? runner.get() : GetComponent<game::Splasher>();
    if (!s) return;
    StopAllSplashes();
    for (const Rest& r : rest_.Get()) {
        if (!r.target) continue;
        engine::Transform* t = r.target.get();
        s->StartSplash(std::make_shared<SplashScaleLerper_Vector3>(r.scale * startScale, r.scale, duration, t), this);
        s->StartSplash(std::make_shared<SplashPositionLerper_Vector3>(
                           r.position + engine::Vector3(0.f, dropHeight, 0.f), r.position, duration, t),
                       this);
    }
    if (sound) sound->PlayClip(transform().Position());
    if (TextPopup* p = popup.get(); p && (popupAt || !rest_.Get().empty())) {
        const engine::Vector3 at = popupAt ? popupAt->Position() : rest_.Get().front().position;
        p->Create(at + engine::Vector3(0.f, popupHeight, 0.f), popupValue ? popupValue->Value() : 0, nullptr,
                  popupFadeDelay);
    }
    if (focusSeconds > 0.f && CameraFocusManager::Instance && (popupAt || !rest_.Get().empty())) {
        const engine::Vector3 at = popupAt ? popupAt->Position() : rest_.Get().front().position;
        CameraFocusManager::SetTemporaryFocus(at, nullptr, true, focusSeconds);
    }
}

void UnlockPop::Fields(engine::FieldVisitor& v) {
    v.Field("targets", targets);
    v.Field("eachChild", eachChild);
    v.Field("runner", runner);
    v.Field("duration", duration);
    v.Field("startScale", startScale);
    v.Field("dropHeight", dropHeight);
    v.Field("sound", sound);
    v.Field("popup", popup);
    v.Field("popupValue", popupValue);
    v.Field("popupAt", popupAt);
    v.Field("popupHeight", popupHeight);
    v.Field("popupFadeDelay", popupFadeDelay);
    v.Field("focusSeconds", focusSeconds);
    v.Field("PopEnded", PopEnded);
}

}  // namespace game
