#pragma once
// The visible model of one item: pooled, it flies on a curved arc to a
// target (which may move), turning and scaling on the way, and reports its
// arrival. Items never jump between holders; they fly.
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"
#include "game/core/particle_pool.h"
#include "game/core/pools.h"

namespace game {

class ItemType;

class ItemTransfer : public PooledComponent {
public:
    // Held inline: every flight sets both, and they capture a few handles.
    using Target = engine::InlineFunction<engine::Vector3()>;
    using Arrival = engine::InlineFunction<void(ItemTransfer*)>;

    // Sideways bulge of the arc, in world units.
    float CurveAmount = 1.f;
    // Progress along the arc over flight time; its last key ends the flight.
    engine::AnimationCurve DropCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 0.35f, 1.f);
    engine::AnimationCurve SizeCurve = engine::AnimationCurve::Constant(0.f, 0.35f, 1.f);
    engine::Ref<engine::Transform> graphic;
    // Height of the model when stacked.
    float height = 0.3f;
    bool fixCross = false;
    bool hasAlternateRot = false;
    bool hasPs = false;
    engine::Ref<ParticlePool> spawnPs;
    int chance = 0;
    engine::Vector2 delayRange{0.f, 0.f};

    ItemTransfer() { initialPoolSize = 10; }

    // The flying model of an item type: the component on its Drop template.
    static ItemTransfer* DropOf(const ItemType* type);

    // Called on the template: an idle instance at `pos`, its graphic facing `forward`.
    ItemTransfer* Create(engine::Vector3 pos, engine::Vector3 forward);
    // Called on the template: an instance already flying from `Pos` to a fixed point.
    ItemTransfer* Create(engine::Vector3 Pos, engine::Vector3 TargetPoint, Arrival callBack);

    // Flies from where the model is now; a call during a flight restarts it.
    void Goto(Target Targetpos, Arrival callBack, engine::Vector3 forward, float speedMult);
    // Back to the pool; a flight in progress ends without its callback.
    void DeactivateObject();

    engine::Vector3 position() const;
    bool IsFlying() const { return update; }
    float Duration() const { return duration; }
    engine::Transform& Graphic() const;

    void Created() override;
    void ObjectInitiated() override;
    void Disabled() override;
    void Tick() override;
    void Puff();

    static void Operations(engine::OperationTable& ops) { ops.Add("Puff", &ItemTransfer::Puff); }
    void Fields(engine::FieldVisitor& v) override;

private:
    float duration = 0.f;
    // The flight in progress belongs to this instance alone.
    engine::RuntimeOnly<float> time;
    engine::RuntimeOnly<engine::Quaternion> startRot;
    engine::RuntimeOnly<engine::Quaternion> targetRot;
    engine::RuntimeOnly<Target> endPos;
    engine::RuntimeOnly<engine::Vector3> startPos;
    engine::RuntimeOnly<engine::Vector3> midPos;
    engine::RuntimeOnly<Arrival> callBack;
    engine::RuntimeOnly<bool> update;
    engine::RuntimeOnly<float> speedMult;
};

}  // namespace game
