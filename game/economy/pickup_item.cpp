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
    inst->StopDrop();
    inst->CurrentDrop = inst->StartRoutine(inst->Throw(targetPos, forward));
    inst->autoTarget.reset();
    return inst;
}

PickupItem* PickupItem::Create(engine::Transform* parent, engine::Vector3 position) {
    auto* inst = Get<PickupItem>(parent, position, engine::kIdentity, false);
    if (!inst) return nullptr;
    inst->gameObject()->SetActive(true);
    inst->SetCollectable(true);
    inst->dropEvent = nullptr;
    inst->autoTarget.reset();
    return inst;
}

engine::Routine PickupItem::Throw(engine::Vector3 end, engine::Vector3 forward) {
    engine::Transform& g = Graphic();
    const engine::Vector3 upBefore = g.Up();
    const engine::Vector3 start = transform().Position();
    const engine::Vector3 axis = engine::math::Normalize(engine::Random::OnUnitSphere() * rotationPower);
    // Degrees per second, so that the tumble is the same at any frame rate.
    const float spin = float(engine::Random::Int(800, 999));
    engine::Vector3 u = engine::Random::OnUnitSphere();
    float t = 0.f;
    const float m = engine::Random::Range(0.75f, 1.25f);

    while (t < dropDuration) {
        const float before = t;
        t = std::min(t + engine::Time::DeltaTime() * m, dropDuration);
        const float p = std::clamp(dropCurve.Evaluate(t), 0.f, 1.f);
        const float h = heightCurve.Evaluate(t);
        const float s = rotationSpeedCurve.Evaluate(t);
        if (engine::math::SqrMagnitude(axis) > 0.f) {
            // The game time this frame moved the throw on, at the throw's own pace.
            const float elapsed = (t - before) / m;
            u = engine::math::Rotate(engine::math::AngleAxis(spin * s * elapsed, axis), u);
        }
        g.SetUp(u);
        transform().SetPosition(
            {start.x + (end.x - start.x) * p, end.y + h, start.z + (end.z - start.z) * p});
        co_await engine::EndOfFrame{};
    }

    if (keepGraphicUp) {
        engine::Vector3 flat = engine::math::ProjectOnPlane(forward, upBefore);
        if (engine::math::SqrMagnitude(flat) > 1e-10f)
            g.SetRotation(engine::math::LookRotation(flat, upBefore));
        else
            g.SetUp(upBefore);
    }
    if (dropEvent) {
        // The callback may throw this item again, which replaces dropEvent.
        DropCallback cb = std::move(dropEvent.Get());
        dropEvent = nullptr;
        cb(this);
    }

    const float settle = engine::Random::Range(0.15f, 0.25f);
    float waited = 0.f;
    while (waited < settle) {
        co_await engine::EndOfFrame{};
        waited += engine::Time::DeltaTime();
    }

    SetCollectable(true);
    CurrentDrop.Reset();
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
    if (CurrentDrop.IsRunning()) StopRoutine(CurrentDrop.Get());
    CurrentDrop.Reset();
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
    CurrentDrop.Reset();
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
