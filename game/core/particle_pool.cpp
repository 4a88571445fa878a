/*
 * Plays particle effects on pooled copies. Play runs on the template: it takes a copy from the
 * pool, places and starts it and, with Auto set, schedules Finish, which stops the particles and
 * returns the copy through OnDestroyEvent. Without Auto, the caller must see to Finish.
 */
#include "game/core/particle_pool.h"

namespace game {

ParticlePool* ParticlePool::Play(engine::Vector3 pos, float size, bool Auto) {
    if (!pool) pool = engine::Ref<Pool>(Pool::GetPool(this));
    auto* inst = dynamic_cast<ParticlePool*>(pool->Get());
    if (!inst) return nullptr;
    inst->gameObject()->SetActive(true);
    // A negative size means the template's own x scale, not the copy's, which may still carry the
    // scale of its last use.
    float s = size < 0.f ? transform().LocalScale().x : size;
    inst->transform().SetLocalScale(engine::Vector3(s));
    inst->transform().SetLocalPosition(pos);
    if (engine::ParticleSystem* ps = inst->Particle.get()) ps->Play();
    if (Auto) inst->CountDown();
    return inst;
}

void ParticlePool::CountDown() {
    Invoke("Finish", ParticleDuration);
}

void ParticlePool::Finish() {
    if (engine::ParticleSystem* ps = Particle.get()) ps->Stop();
    if (OnDestroyEvent) OnDestroyEvent();
}

void ParticlePool::Attach(engine::Transform* target) {
    transform().SetParent(target, false);
    transform().SetLocalPosition(engine::Vector3(0.f));
    transform().SetLocalRotation(engine::kIdentity);
    transform().SetLocalScale(engine::Vector3(1.f));
}

void ParticlePool::SetForward(engine::Vector3 Direction) {
    transform().SetForward(Direction);
}

// Disabled is empty in this class, so the hiding in GrowPool would not queue the new copy; without
// this call Get would find nothing.
void ParticlePool::ObjectInitiated() {
    // Ready at once, without being hidden first.
    if (OnDestroyEvent) OnDestroyEvent();
}

void ParticlePool_animated::CountDown() {
    ParticlePool::CountDown();
    if (engine::ClipPlayer* a = anim.get()) a->Play();
}

}  // namespace game
