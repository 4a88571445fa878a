/*
 * Moves pooled item models along a quadratic Bezier arc. Create, called on a template, takes an
 * instance from the pool and places it; Goto fixes the start, the control point and the rotations
 * and raises the update flag. Tick then advances the flight, asking for the target position again
 * each time, and clears the flight before it calls the arrival callback. Disabling the object
 * drops the flight without a callback.
 */
#include "game/items/item_transfer.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/bezier.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"

namespace game {

engine::Transform& ItemTransfer::Graphic() const {
    engine::Transform* g = graphic.get();
    return g ? *g : transform();
}

ItemTransfer* ItemTransfer::DropOf(const ItemType* type) {
    return type ? type->Drop.get() : nullptr;
}

engine::Vector3 ItemTransfer::position() const {
    return transform().Position();
}

void ItemTransfer::Created() {
    duration = DropCurve.LastKeyTime();
}
void ItemTransfer::ObjectInitiated() {
    duration = DropCurve.LastKeyTime();
}

ItemTransfer* ItemTransfer::Create(engine::Vector3 pos, engine::Vector3 forward) {
    auto* inst = Get<ItemTransfer>(false);
    if (!inst) return nullptr;
    inst->transform().SetParent(nullptr, false);
    // A reused instance can still carry the turn and scale of its last flight, so both are copied
    // from the template again.
    inst->transform().SetLocalRotation(transform().LocalRotation());
    inst->transform().SetLocalScale(transform().LocalScale());
    inst->gameObject()->SetActive(true);
    inst->transform().SetLocalPosition(pos);
    // A near-zero forward gives no direction to look along, so the graphic then keeps its
    // rotation.
    if (engine::math::SqrMagnitude(forward) > 1e-10f)
        inst->Graphic().SetRotation(engine::math::LookRotation(forward, engine::kUp));
    return inst;
}

ItemTransfer* ItemTransfer::Create(engine::Vector3 Pos, engine::Vector3 TargetPoint, Arrival cb) {
    auto* inst = Get<ItemTransfer>(false);
    if (!inst) return nullptr;
    inst->transform().SetParent(nullptr, false);
    inst->transform().SetLocalRotation(engine::kIdentity);
    inst->gameObject()->SetActive(true);
    inst->transform().SetLocalPosition(Pos);
    inst->Goto([TargetPoint] { return TargetPoint; }, std::move(cb), engine::Vector3(0.f), 1.f);
    return inst;
}

void ItemTransfer::Goto(Target Targetpos, Arrival cb, engine::Vector3 forward, float mult) {
    // A chance of 0 never passes this roll and 100 always does.
    if (hasPs && spawnPs && engine::Random::Int(0, 99) < chance)
        Invoke("Puff", engine::Random::Range(delayRange.x, delayRange.y));

    callBack = std::move(cb);
    // The model's own turn moves into the graphic, which alone turns in flight.
    engine::Transform& g = Graphic();
    if (&g != &transform()) {
        engine::Quaternion world = transform().Rotation();
        transform().SetRotation(engine::kIdentity);
        g.SetLocalRotation(world);
    }
    startRot = g.LocalRotation();
    // Without a forward the model makes a half turn about a random axis; with one it ends up
    // looking that way.
    if (engine::math::SqrMagnitude(forward) < 1e-10f) {
        engine::Vector3 axis = engine::Random::OnUnitSphere();
        targetRot = engine::math::AngleAxis(180.f, axis) * startRot;
    } else {
        targetRot = engine::math::LookRotation(forward, engine::kUp);
    }

    startPos = transform().LocalPosition();
    endPos = std::move(Targetpos);
    engine::Vector3 e = endPos ? endPos() : startPos.Get();
    // Start and end in the same place give no direction to normalize; d stays zero and the bulge
    // goes straight up.
    engine::Vector3 d = engine::math::Distance(startPos, e) < 1e-5f ? engine::Vector3(0.f)
                                                                    : engine::math::Normalize(e - startPos);
    int k = engine::Random::Int(-20, 19);
    engine::Vector3 side =
        engine::math::SqrMagnitude(d) > 0.f
            ? engine::math::Normalize(engine::math::Rotate(engine::math::AngleAxis(float(k), d), engine::kUp))
            : engine::kUp;
    // This is the control point, not the top of the arc. From (0,0,0) to (4,0,0) with k = 0 and
    // CurveAmount 1 it is (2,1,0), and the arc peaks at height 0.5, because a quadratic curve
    // rises only half way to its control point.
    midPos = (e + startPos) * 0.5f + side * CurveAmount;
    time = 0.f;
    update = true;
    speedMult = mult;
}

void ItemTransfer::Tick() {
    if (!update) return;
    // Capping at duration makes the last tick land exactly on it, which is what the arrival check
    // below relies on.
    time = std::min(time + engine::Time::DeltaTime() * speedMult, duration);
    float c = std::clamp(DropCurve.Evaluate(time), 0.f, 1.f);
    engine::Vector3 e = endPos ? endPos() : startPos.Get();
    transform().SetLocalPosition(engine::math::QuadraticBezier(startPos.Get(), midPos.Get(), e, c));
    // A curve of zero length counts as finished, which avoids dividing by zero.
    float t = duration > 0.f ? time / duration : 1.f;
    Graphic().SetLocalRotation(engine::math::Slerp(startRot, targetRot, t));
    if (!SizeCurve.Empty()) transform().SetLocalScale(engine::Vector3(1.f) * SizeCurve.Evaluate(time));
    if (time < duration) return;

    // DropCurve need not end at exactly 1, so the final pose is set outright.
    transform().SetLocalPosition(e);
    Graphic().SetLocalRotation(targetRot);
    // Cleared before the callback runs, so that a Goto made inside it is not undone here.
    update = false;
    endPos = nullptr;
    // The callback may start the next flight, which replaces callBack.
    Arrival cb = std::move(callBack.Get());
    callBack = nullptr;
    if (cb) cb(this);
}

void ItemTransfer::Puff() {
    // The delayed call can come when the model or a parent is hidden; nothing plays then.
    if (spawnPs && gameObject()->ActiveInHierarchy()) spawnPs->Play(position(), -1.f, true);
}

// Only hides the object; the flight is cleaned up in Disabled.
void ItemTransfer::DeactivateObject() {
    gameObject()->SetActive(false);
}

void ItemTransfer::Disabled() {
    // Hidden with its holder (a pack on a hidden character): still held, not pooled.
    if (gameObject()->ActiveSelf() && IsAlive()) return;
    update = false;
    callBack = nullptr;
    endPos = nullptr;
    CancelInvoke("Puff");
    PooledComponent::Disabled();
}

void ItemTransfer::Fields(engine::FieldVisitor& v) {
    PooledComponent::Fields(v);
    v.Field("CurveAmount", CurveAmount);
    v.Field("DropCurve", DropCurve);
    v.Field("SizeCurve", SizeCurve);
    v.Field("graphic", graphic);
    v.Field("height", height);
    v.Field("fixCross", fixCross);
    v.Field("hasAlternateRot", hasAlternateRot);
    v.Field("hasPs", hasPs);
    v.Field("spawnPs", spawnPs);
    v.Field("chance", chance);
    v.Field("delayRange", delayRange);
}

}  // namespace game
