#pragma once
// A pooled bird that takes off in a random upward direction and vanishes.
#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/pools.h"

namespace game {

class FleeingBird : public PooledComponent {
public:
    float fleeSpeed = 6.f;
    // Seconds until it vanishes.
    float deactiveDuration = 2.f;

    engine::Vector3 fleeDir() const { return live.fleeDir; }

    // Called on a template: a bird taking off from `pos`.
    FleeingBird* Create(engine::Vector3 pos);
    void Deactive();

    void ObjectInitiated() override;
    void PhysicsTick() override;

    static void Operations(engine::OperationTable& ops) { ops.Add("Deactive", &FleeingBird::Deactive); }
    void Fields(engine::FieldVisitor& v) override;

private:
    struct Live {
        engine::Vector3 fleeDir{0.f, 1.f, 0.f};
        engine::Ref<engine::Animator> anim;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
