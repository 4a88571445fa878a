#include "game/combat/fight_effect_manager.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/combat/attack_data.h"
#include "game/presentation/camera/camera_shake.h"

namespace game {

namespace {
constexpr const char* kCover = "_Cover";
}  // namespace

void FightEffectManager::Fields(engine::FieldVisitor& v) {
    v.Field("takeDmgAnimPauseDuraion", takeDmgAnimPauseDuraion);
    v.Field("attackAnimPauseDuration", attackAnimPauseDuration);
    v.Field("meshRenderer", meshRenderer);
    v.Field("blinkCurve", blinkCurve);
    v.Field("deathPsSize", deathPsSize);
    v.Field("Death_ps", Death_ps);
    v.Field("host", host);
}

void FightEffectManager::Created() {
    Live& l = live;
    l.anim = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
    if (engine::RendererBase* r = meshRenderer.get()) {
        l.mat = r->Material();
        if (l.mat) l.CoverBaseColor = l.mat->GetColor(kCover);
    }
    engine::Component* h = host.get();
    // Without one named, the host is what can be hurt or attacks on this object.
    if (!h) h = dynamic_cast<engine::Component*>(GetComponent<IDamagable>());
    if (!h) h = dynamic_cast<engine::Component*>(GetComponent<IAttacker>());
    l._dmgable = engine::Ref<IDamagable>(dynamic_cast<IDamagable*>(h));
    l._attacker = engine::Ref<IAttacker>(h ? h->GetComponent<IAttacker>() : nullptr);
}

void FightEffectManager::Started() {
    ConnectToHost();
}

void FightEffectManager::Enabled() {
    Live& l = live;
    // A pooled host starts unflashed, and at full speed when a pause was cut
    // short by hiding it.
    if (l.mat) {
        StopRoutine(l.currentBlink);
        l.currentBlink = {};
        SetCoverAlpha(0.f);
    }
    if (engine::Animator* a = l.anim.get()) a->speed = 1.f;
    l.CurrentPause = {};
}

void FightEffectManager::ConnectToHost() {
    Live& l = live;
    if (IDamagable* d = l._dmgable.get()) {
        d->TakeDamageEvent().Add(this, &FightEffectManager::Takedmg);
        d->DeathEvent().Add(this, &FightEffectManager::death);
    }
    if (IAttacker* a = l._attacker.get()) a->AttackHitedEvent().Add(this, &FightEffectManager::OnHited);
}

void FightEffectManager::Takedmg(int) {
    AnimPause(takeDmgAnimPauseDuraion);
    Flash();
}

void FightEffectManager::OnHited(engine::Vector3, AttackData* data) {
    AnimPause(attackAnimPauseDuration);
    if (data) CameraShake::Shake(data->ShakeType);
}

void FightEffectManager::death(IDamagable*) {
    Live& l = live;
    if (engine::Animator* a = l.anim.get()) a->Play("Death");
    if (IDamagable* d = l._dmgable.get()) {
        d->TakeDamageEvent().Remove(this, &FightEffectManager::Takedmg);
        d->DeathEvent().Remove(this, &FightEffectManager::death);
        d->OnRespawnedEvent().Add(this, &FightEffectManager::Respawned);
    }
    if (IAttacker* a = l._attacker.get()) a->AttackHitedEvent().Remove(this, &FightEffectManager::OnHited);
    if (ParticlePool* ps = Death_ps.get()) {
        if (ParticlePool* fx = ps->Play(transform().Position() + engine::kUp, deathPsSize, true)) {
            // The effect falls the way the model faced.
            if (engine::Animator* a = l.anim.get()) fx->SetForward(a->transform().Forward());
        }
    }
}

void FightEffectManager::Respawned() {
    Live& l = live;
    if (engine::Animator* a = l.anim.get()) a->Play("Idle", 0, 0.f);
    if (IDamagable* d = l._dmgable.get()) d->OnRespawnedEvent().Remove(this, &FightEffectManager::Respawned);
    ConnectToHost();
}

void FightEffectManager::AnimPause(float d) {
    if (live.CurrentPause.IsRunning()) return;
    live.CurrentPause = StartRoutine(PauseRoutine(d));
}

engine::Routine FightEffectManager::PauseRoutine(float d) {
    co_await engine::EndOfFrame{};
    if (engine::Animator* a = live.anim.get()) a->speed = kPausedAnimSpeed;
    while (d > 0.f) {
        d -= engine::Time::DeltaTime();
        co_await engine::EndOfFrame{};
    }
    if (engine::Animator* a = live.anim.get()) a->speed = 1.f;
}

void FightEffectManager::Flash() {
    if (!live.mat) return;
    live.currentBlink = StartRoutine(BlinkRoutine());
    SetCoverAlpha(0.f);
}

engine::Routine FightEffectManager::BlinkRoutine() {
    const auto& keys = blinkCurve.Keys();
    const float duration = keys.empty() ? 0.f : keys.back().time;
    float time = 0.f;
    while (time < duration) {
        time = std::min(time + engine::Time::DeltaTime(), duration);
        SetCoverAlpha(blinkCurve(time));
        co_await engine::EndOfFrame{};
    }
}

void FightEffectManager::SetCoverAlpha(float a) {
    if (!live.mat) return;
    engine::Colour c = live.CoverBaseColor;
    c.a = a;
    live.mat->SetColor(kCover, c);
}

}  // namespace game
