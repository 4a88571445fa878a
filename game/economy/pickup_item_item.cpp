#include "game/economy/pickup_item_item.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "game/audio/audio_events.h"
#include "game/items/container.h"

namespace game {

void PickupItem_Item::Enabled() {
    if (engine::ClipPlayer* a = anim.get()) a->Play();
}

bool PickupItem_Item::Pickup(Container* target) {
    if (!target || !target->HasStoreSpace() || IsPicked()) return false;
    Collect(target);
    // False when the container would not take it after all (no pack to fly to).
    return IsPicked();
}

void PickupItem_Item::Collect(Container* target) {
    if (!target || IsPicked() || !target->PickItem(this)) return;
    SetCollectable(false);
    if (collect_sfx) collect_sfx->PlayClip(position());
    StopDrop();
    // Collected in time: it no longer vanishes.
    CancelInvoke("Deactive");
}

void PickupItem_Item::Pick(engine::Transform* target, engine::Vector3 offset, PickDone onFinish) {
    PickupEvent.Invoke(this);
    Flight& f = picking;
    f = Flight{};
    f.active = true;
    f.target = engine::Ref<engine::Transform>(target);
    f.offset = offset;
    f.start = transform().Position();
    f.end = target ? target->Position() + offset : f.start;
    f.upBefore = Graphic().Up();
    f.axis = engine::Random::OnUnitSphere();
    f.spin = float(engine::Random::Int(200, 349));
    f.onFinish = std::move(onFinish);
    StepPick();
}

void PickupItem_Item::Tick() {
    PickupItem::Tick();
    if (picking.active) StepPick();
}

void PickupItem_Item::StepPick() {
    Flight& f = picking;
    const float d = pickCurve.LastKeyTime();
    if (f.t < d) {
        const float before = f.t;
        f.t = std::min(f.t + engine::Time::DeltaTime(), d);
        // A target that went away: the flight ends where it was last seen.
        if (engine::Transform* t = f.target.get()) f.end = t->Position() + f.offset;
        const float p = std::clamp(pickCurve.Evaluate(f.t), 0.f, 1.f);
        transform().SetPosition(f.start + (f.end - f.start) * p + engine::kUp * pickHeightCurve.Evaluate(f.t));
        engine::Transform& g = Graphic();
        const float turn = f.spin * rotationSpeedCurve.Evaluate(2.f * f.t) * (f.t - before);
        g.SetUp(engine::math::Rotate(engine::math::AngleAxis(turn, f.axis), g.Up()));
        return;
    }
    if (engine::Transform* t = f.target.get()) f.end = t->Position() + f.offset;
    transform().SetPosition(f.end);
    Graphic().SetUp(f.upBefore);
    PickDone done = std::move(f.onFinish);
    f = Flight{};
    if (done) done();
}

void PickupItem_Item::Disabled() {
    // Hidden with its parent, it keeps its place and its flight.
    if (!(gameObject()->ActiveSelf() && IsAlive())) picking = Flight{};
    PickupItem::Disabled();
}

void PickupItem_Item::Fields(engine::FieldVisitor& v) {
    PickupItem::Fields(v);
    v.Field("anim", anim);
    v.Field("type", type);
    v.Field("collect_sfx", collect_sfx);
    v.Field("pickCurve", pickCurve);
    v.Field("pickHeightCurve", pickHeightCurve);
    v.Field("bounceCurve", bounceCurve);
}

}  // namespace game
