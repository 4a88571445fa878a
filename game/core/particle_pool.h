#pragma once
// Pooled particle effects: they go back to the pool when they finish, not
// when they are hidden.
#include "engine/anim/clip_player.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/particles.h"
#include "game/core/pools.h"

namespace game {

class ParticlePool : public PooledComponent {
public:
    engine::Ref<engine::ParticleSystem> Particle;
    float ParticleDuration = 1.f;
    // Cached on the template; checked for life, since a scene change destroys pools.
    engine::RuntimeOnly<engine::Ref<Pool>> pool;

    ParticlePool() { initialPoolSize = 1; }

    // Called on the template.
    ParticlePool* Play(engine::Vector3 pos, float size, bool Auto);
    virtual void CountDown();
    void Finish();
    void Attach(engine::Transform* target);
    void SetForward(engine::Vector3 Direction);

    void ObjectInitiated() override;
    // A hidden particle instance does not go back by itself.
    void Disabled() override {}

    static void Operations(engine::OperationTable& ops) { ops.Add("Finish", &ParticlePool::Finish); }
    void Fields(engine::FieldVisitor& v) override {
        PooledComponent::Fields(v);
        v.Field("Particle", Particle);
        v.Field("ParticleDuration", ParticleDuration);
    }
};

class ParticlePool_animated : public ParticlePool {
public:
    engine::Ref<engine::ClipPlayer> anim;
    void CountDown() override;
    static void Operations(engine::OperationTable& ops) { ParticlePool::Operations(ops); }
    void Fields(engine::FieldVisitor& v) override {
        ParticlePool::Fields(v);
        v.Field("anim", anim);
    }
};

}  // namespace game
