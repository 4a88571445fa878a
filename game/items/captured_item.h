#pragma once
// Something in the world the player earns once: it waits as a see-through
// silhouette, is switched on by the game (its zone wakes up), is taken by
// standing in its zone, and then glows away for good.
#include <memory>
#include <vector>

#include "engine/anim/clip_player.h"
#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/renderers.h"
#include "game/core/particle_pool.h"
#include "game/items/interact_zone.h"

namespace game {

class CapturedItem : public engine::Component {
public:
    static constexpr const char* kSilhouette = "materials/ItemSilhouatte";
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kFocusDuration = 2.f;
    static constexpr float kFocusZoom = 0.5f;

    engine::Ref<InteractZone> zone;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    float maxAlpha = 0.5f;
    bool focus = false;
    engine::AnimationCurve glowCurve = engine::AnimationCurve::Linear(0.f, 1.f, 0.5f, 0.f);
    engine::Ref<ParticlePool> deactivePS;
    engine::Ref<engine::GameObject> notif;
    engine::Ref<engine::ParticleSystem> activatePs;
    engine::Ref<engine::ClipPlayer> anim;
    engine::CallbackList EnableEvent;
    engine::CallbackList UnlockEvent;

    virtual bool isUnlocked() const = 0;
    virtual void Activate();
    virtual void Unlock();
    virtual void Deactive();

    // The see-through copy on the renderers while locked; null before start.
    engine::Material* Silhouette() const { return silhouette.get(); }
    // Activated and not yet taken.
    bool IsActivated() const { return activated; }

    void Started() override;
    void Enabled() override;
    void Destroyed() override;
    void Tick() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("Activate", &CapturedItem::Activate);
        ops.Add("Unlock", &CapturedItem::Unlock);
        ops.Add("Deactive", &CapturedItem::Deactive);
    }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("zone", zone);
        v.Field("renderers", renderers);
        v.Field("maxAlpha", maxAlpha);
        v.Field("focus", focus);
        v.Field("glowCurve", glowCurve);
        v.Field("deactivePS", deactivePS);
        v.Field("notif", notif);
        v.Field("activatePs", activatePs);
        v.Field("anim", anim);
        v.Field("EnableEvent", EnableEvent);
        v.Field("UnlockEvent", UnlockEvent);
    }

private:
    engine::Routine Glow();
    void SetAlpha(float a);

    engine::RuntimeOnly<std::shared_ptr<engine::Material>> silhouette;
    bool activated = false;
    // Seconds into the silhouette's fade after activation; negative when none runs.
    float fade = -1.f;
    engine::RuntimeOnly<engine::RoutineHandle> glowing;
};

}  // namespace game
