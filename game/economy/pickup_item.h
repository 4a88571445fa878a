#pragma once
// A pooled thing lying in the world until someone collects it: cash thrown
// onto a stack, resources dropped by rocks and animals, regrowing crops.
// Usually it arrives by a throw along authored curves, tumbling, and becomes
// collectable a moment after it lands.
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"
#include "engine/core/inline_function.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "game/core/pools.h"

namespace game {

class Container;

class PickupItem : public PooledComponent {
public:
    // Held inline: every throw sets one.
    using DropCallback = engine::InlineFunction<void(PickupItem*)>;

    engine::Ref<engine::Collider> col;
    engine::Ref<engine::Transform> graphic;
    bool hasTimeLimit = false;
    // Seconds from becoming collectable to vanishing.
    float timeLimit = 10.f;
    // Horizontal progress over time; its last key ends the throw.
    engine::AnimationCurve dropCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 0.5f, 1.f);
    // Height above the landing point over time.
    engine::AnimationCurve heightCurve{std::vector<engine::Keyframe>{
        {0.f, 0.f, 0.f, 4.f}, {0.25f, 0.6f, 0.f, 0.f}, {0.5f, 0.f, -4.f, 0.f}}};
    engine::AnimationCurve rotationSpeedCurve = engine::AnimationCurve::Constant(0.f, 0.5f, 1.f);
    engine::Vector3 rotationPower{1.f};
    engine::Ref<engine::ParticleSystem> ps;
    bool keepGraphicUp = false;
    // Collects itself into this container once collectable.
    engine::Ref<Container> autoTarget;

    engine::Event<PickupItem*> PickupEvent;

    int Value() const { return value; }
    // Flying or settling: not yet collectable.
    bool IsThrown() const { return CurrentDrop.phase != DropPhase::None; }
    engine::Transform& Graphic() const;

    // Called on the template: a copy thrown from `Position` to `targetPos`,
    // not collectable until it has landed and settled. A zero `forward` keeps
    // the model's own.
    PickupItem* Create(engine::Vector3 Position, engine::Vector3 targetPos, int value, DropCallback dropEvent,
                       engine::Vector3 forward);
    // Called on the template: a copy lying at `position` (under `parent`, if
    // any), collectable at once.
    PickupItem* Create(engine::Transform* parent, engine::Vector3 position);

    virtual void Deactive();
    void SetFaceDirection(engine::Quaternion rot);
    void SetAutoCollect(Container* target);
    // What this kind does when a container collects it.
    virtual void Collect(Container* target) = 0;

    void ObjectInitiated() override;
    void Created() override;
    void Disabled() override;
    void Tick() override;
    void TriggerEntered(engine::Collider& other) override;

    static void Operations(engine::OperationTable& ops) { ops.Add("Deactive", &PickupItem::Deactive); }
    void Fields(engine::FieldVisitor& v) override;

protected:
    void SetCollectable(bool on);
    void StopDrop();

    enum class DropPhase { None, Flying, Settling };
    // The throw in progress. Moved on every frame rather than by a routine,
    // so that a throw allocates nothing.
    struct Drop {
        DropPhase phase = DropPhase::None;
        engine::Vector3 start{0.f};
        engine::Vector3 end{0.f};
        engine::Vector3 forward{0.f, 0.f, 1.f};
        engine::Vector3 upBefore{0.f, 1.f, 0.f};
        engine::Vector3 axis{0.f};
        // Degrees per second, so that the tumble is the same at any frame rate.
        float spin = 0.f;
        engine::Vector3 up{0.f, 1.f, 0.f};
        float t = 0.f;
        float timeFactor = 1.f;
        float settle = 0.f;
        float settled = 0.f;
    };
    engine::RuntimeOnly<Drop> CurrentDrop;

private:
    void StartThrow(engine::Vector3 targetPos, engine::Vector3 forward);
    void StepThrow();
    void Land();
    void Settled();

    int value = 0;
    float dropDuration = 0.f;
    engine::RuntimeOnly<DropCallback> dropEvent;
};

}  // namespace game
