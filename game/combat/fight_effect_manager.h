#pragma once
// The feel of a fight for one host: a hurt host flashes and its animation
// nearly freezes for a moment; a host that lands a hit freezes too and shakes
// the camera; a dying one plays its death and a death effect.
#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/colour.h"
#include "engine/math/curve.h"
#include "engine/render/renderers.h"
#include "game/combat/i_attacker.h"
#include "game/combat/i_damagable.h"
#include "game/core/particle_pool.h"

namespace game {

class AttackData;

class FightEffectManager : public engine::Component {
public:
    static constexpr float kPausedAnimSpeed = 0.05f;

    float takeDmgAnimPauseDuraion = 0.1f;
    float attackAnimPauseDuration = 0.05f;
    // Its material flashes; optional.
    engine::Ref<engine::RendererBase> meshRenderer;
    // Alpha of the cover colour over time; the last key's time is the flash length.
    engine::AnimationCurve blinkCurve;
    float deathPsSize = 1.f;
    engine::Ref<ParticlePool> Death_ps;
    // The damageable and/or attacker whose events it follows; by default the
    // one on this object.
    engine::Ref<engine::Component> host;

    engine::Animator* anim() const { return live.anim.get(); }
    engine::Material* mat() const { return live.mat; }
    bool IsPausing() const { return live.CurrentPause.IsRunning(); }
    engine::Colour CoverBaseColor() const { return live.CoverBaseColor; }

    void Takedmg(int amount);
    void OnHited(engine::Vector3 hitPos, AttackData* data);
    void death(IDamagable* dead);
    void Respawned();

    void Created() override;
    void Started() override;
    void Enabled() override;

    void Fields(engine::FieldVisitor& v) override;

private:
    void ConnectToHost();
    void AnimPause(float d);
    void Flash();
    void SetCoverAlpha(float a);
    engine::Routine PauseRoutine(float d);
    engine::Routine BlinkRoutine();

    struct Live {
        engine::Ref<engine::Animator> anim;
        // The renderer's own copy, owned by the renderer.
        engine::Material* mat = nullptr;
        engine::Ref<IDamagable> _dmgable;
        engine::Ref<IAttacker> _attacker;
        engine::RoutineHandle CurrentPause;
        engine::Colour CoverBaseColor{1.f, 1.f, 1.f, 0.f};
        engine::RoutineHandle currentBlink;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
