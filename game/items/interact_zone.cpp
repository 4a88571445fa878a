#include "game/items/interact_zone.h"

#include "engine/platform/vibration.h"
#include "game/items/container.h"
#include "game/player/player_controller.h"
#include "game/ui/settings.h"

namespace game {

bool InteractZone::IsActive() const {
    engine::Collider* c = col.get();
    // A zone without a collider counts as inactive.
    return c && c->IsEnabled();
}

void InteractZone::Activate(bool active) {
    if (engine::Collider* c = col.get()) c->SetEnabled(active);
    ActivatePs(active);
}

// Kept apart from Activate so the effects can be switched while the collider stays as it is.
void InteractZone::ActivatePs(bool active) {
    if (engine::GameObject* g = extraObject.get()) g->SetActive(active);
    engine::ParticleSystem* ps = MainPs.get();
    if (!ps) return;
    if (active) {
        ps->Play(true);
    } else {
        // Clearing also removes particles already alive, so the effect disappears at once instead
        // of dying out.
        ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void InteractZone::OnContainerEnter(Container& c) {
    const bool player = c.GetComponent<PlayerController>() != nullptr;
    if (player) isPlayer = true;
    interactObject = engine::Ref<engine::Transform>(&c.transform());
    TriggerEnter.Invoke(&c);
    // The tick answers the player's own step: a worker coming to its desk or
    // passing through must not buzz the phone. The player may have turned
    // vibration off in the settings.
    if (vibrate && player && Setting::isVibrationOn) engine::Vibration::Play(engine::VibrationEffect::TICK);
    if (engine::ParticleSystem* ps = EnterPs.get()) ps->Play(true);
}

void InteractZone::OnContainerStay(Container& c) {
    TriggerStay.Invoke(&c);
}
void InteractZone::OnContainerExit(Container& c) {
    TriggerExit.Invoke(&c);
}

void InteractZone::TriggerEntered(engine::Collider& other) {
    if (Container* c = Container::Of(other)) OnContainerEnter(*c);
}
void InteractZone::TriggerStayed(engine::Collider& other) {
    if (Container* c = Container::Of(other)) OnContainerStay(*c);
}
void InteractZone::TriggerExited(engine::Collider& other) {
    if (Container* c = Container::Of(other)) OnContainerExit(*c);
}

void InteractZone::Fields(engine::FieldVisitor& v) {
    v.Field("col", col);
    v.Field("MainPs", MainPs);
    v.Field("EnterPs", EnterPs);
    v.Field("extraObject", extraObject);
    v.Field("vibrate", vibrate);
    TriggerEnter.VisitField(v, "TriggerEnter");
    TriggerStay.VisitField(v, "TriggerStay");
    TriggerExit.VisitField(v, "TriggerExit");
}

}  // namespace game
