#include "game/economy/pickup_item.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "game/items/container.h"

namespace game {

engine::Transform& PickupItem::Graphic() const {
    engine::Transform* g = graphic.get();
    return g ? *g : transform();
}

void PickupItem::ObjectInitiated() {
    dropDuration = dropCurve.LastKeyTime();
}
void PickupItem::Created() {
    dropDuration = dropCurve.LastKeyTime();
}

PickupItem* PickupItem::Create(engine::Vector3 Position, engine::Vector3 targetPos, int amount, DropCallback cb,
                               engine::Vector3 forward) {
    auto* inst = Get<PickupItem>(nullptr, Position, engine::kIdentity, false);
    if (!inst) return nullptr;
    inst->SetCollectable(false);
    inst->gameObject()->SetActive(true);
    inst->value = amount;
    inst->dropEvent = std::move(cb);
    if (engine::math::SqrMagnitude(forward) == 0.f) forward = inst->Graphic().Forward();
    inst->StartThrow(targetPos, forward);
    inst->autoTarget.reset();
    return inst;
}

PickupItem* PickupItem::Create(engine::Transform* parent, engine::Vector3 position) {
    auto* inst = Get<PickupItem>(parent, position, engine::kIdentity, false);
    if (!inst) return nullptr;
    inst->gameObject()->SetActive(true);
    inst->StopDrop();
    inst->SetCollectable(true);
    inst->dropEvent = nullptr;
    inst->autoTarget.reset();
    return inst;
}

void PickupItem::StartThrow(engine::Vector3 targetPos, engine::Vector3 forward) {
    Drop& d = CurrentDrop;
    d = Drop{};
    d.phase = DropPhase::Flying;
    d.upBefore = Graphic().Up();
    d.start = transform().Position();
    d.end = targetPos;
    d.forward = forward;
    d.axis = engine::math::Normalize(engine::Random::OnUnitSphere() * rotationPower);
    d.spin = float(engine::Random::Int(800, 999));
    d.up = engine::Random::OnUnitSphere();
    d.timeFactor = engine::Random::Range(0.75f, 1.25f);
    // The first step is taken at once, in the frame of the throw.
    if (d.t < dropDuration)
        StepThrow();
    else
        Land();
}

void PickupItem::Tick() {
    Drop& d = CurrentDrop;
    switch (d.phase) {
        case DropPhase::None:
            break;
        case DropPhase::Flying:
            if (d.t < dropDuration)
                StepThrow();
            else
                Land();
            break;
        case DropPhase::Settling:
            d.settled += engine::Time::DeltaTime();
            if (d.settled >= d.settle) Settled();
            break;
    }
}

void PickupItem::StepThrow() {
    Drop& d = CurrentDrop;
    const float before = d.t;
    d.t = std::min(d.t + engine::Time::DeltaTime() * d.timeFactor, dropDuration);
    const float p = std::clamp(dropCurve.Evaluate(d.t), 0.f, 1.f);
    const float h = heightCurve.Evaluate(d.t);
    const float s = rotationSpeedCurve.Evaluate(d.t);
    if (engine::math::SqrMagnitude(d.axis) > 0.f) {
        // The game time this frame moved the throw on, at the throw's own pace.
        const float elapsed = (d.t - before) / d.timeFactor;
        d.up = engine::math::Rotate(engine::math::AngleAxis(d.spin * s * elapsed, d.axis), d.up);
    }
    Graphic().SetUp(d.up);
    transform().SetPosition(
        {d.start.x + (d.end.x - d.start.x) * p, d.end.y + h, d.start.z + (d.end.z - d.start.z) * p});
}

void PickupItem::Land() {
    Drop& d = CurrentDrop;
    d.phase = DropPhase::Settling;
    d.settle = engine::Random::Range(0.15f, 0.25f);
    d.settled = 0.f;
    if (keepGraphicUp) {
        engine::Transform& g = Graphic();
        engine::Vector3 flat = engine::math::ProjectOnPlane(d.forward, d.upBefore);
        if (engine::math::SqrMagnitude(flat) > 1e-10f)
            g.SetRotation(engine::math::LookRotation(flat, d.upBefore));
        else
            g.SetUp(d.upBefore);
    }
    if (dropEvent) {
        // The callback may throw this item again, which replaces dropEvent.
        DropCallback cb = std::move(dropEvent.Get());
        dropEvent = nullptr;
        cb(this);
    }
}

void PickupItem::Settled() {
    CurrentDrop = Drop{};
    SetCollectable(true);
    // Scheduled before an automatic collection, which cancels it.
    if (hasTimeLimit) Invoke("Deactive", timeLimit);
    if (Container* c = autoTarget.get()) Collect(c);
}

void PickupItem::SetCollectable(bool on) {
    if (engine::Collider* c = col.get()) c->SetEnabled(on);
    if (engine::ParticleSystem* p = ps.get()) {
        if (on)
            p->Play();
        else
            p->Stop();
    }
}

void PickupItem::StopDrop() {
    CurrentDrop = Drop{};
}

void PickupItem::Deactive() {
    transform().SetLocalScale(engine::Vector3(1.f));
    CancelInvoke("Deactive");
    gameObject()->SetActive(false);
}

void PickupItem::SetFaceDirection(engine::Quaternion rot) {
    Graphic().SetRotation(rot);
}

void PickupItem::SetAutoCollect(Container* target) {
    autoTarget = engine::Ref<Container>(target);
}

void PickupItem::Disabled() {
    // Hidden with its parent: still where it was put, not back in the pool.
    if (gameObject()->ActiveSelf() && IsAlive()) return;
    // A pooled copy starts its next life without this one's timer or listeners.
    CancelInvoke("Deactive");
    dropEvent = nullptr;
    PickupEvent.Clear();
    StopDrop();
    PooledComponent::Disabled();
}

void PickupItem::TriggerEntered(engine::Collider& other) {
    Container* c = Container::Of(other);
    if (c && c->HasStoreSpace()) Collect(c);
}

void PickupItem::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("col", col);
    v.Field("graphic", graphic);
    v.Field("hasTimeLimit", hasTimeLimit);
    v.Field("timeLimit", timeLimit);
    v.Field("dropCurve", dropCurve);
    v.Field("heightCurve", heightCurve);
    v.Field("rotationSpeedCurve", rotationSpeedCurve);
    v.Field("rotationPower", rotationPower);
    v.Field("ps", ps);
    v.Field("keepGraphicUp", keepGraphicUp);
    v.Field("autoTarget", autoTarget);
}

}  // namespace game
