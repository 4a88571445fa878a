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
    if (!target || !target->HasStoreSpace()) return false;
    Collect(target);
    return true;
}

void PickupItem_Item::Collect(Container* target) {
    if (!target || IsPicked() || !target->PickItem(this)) return;
    SetCollectable(false);
    if (collect_sfx) collect_sfx->PlayClip(position());
    StopDrop();
    // Collected in time: it no longer vanishes.
    CancelInvoke("Deactive");
}

void PickupItem_Item::Pick(engine::Transform* target, engine::Vector3 offset, std::function<void()> onFinish) {
    PickupEvent.Invoke(this);
    if (picking.IsRunning()) StopRoutine(picking.Get());
    picking = StartRoutine(PickFlight(engine::Ref<engine::Transform>(target), offset, std::move(onFinish)));
}

engine::Routine PickupItem_Item::PickFlight(engine::Ref<engine::Transform> target, engine::Vector3 offset,
                                            std::function<void()> onFinish) {
    const float d = pickCurve.LastKeyTime();
    const engine::Vector3 start = transform().Position();
    engine::Transform& g = Graphic();
    const engine::Vector3 upBefore = g.Up();
    const engine::Vector3 axis = engine::Random::OnUnitSphere();
    // Degrees per second, so that the spin is the same at any frame rate.
    const float spin = float(engine::Random::Int(200, 349));
    engine::Vector3 end = target ? target->Position() + offset : start;
    float t = 0.f;
    while (t < d) {
        const float before = t;
        t = std::min(t + engine::Time::DeltaTime(), d);
        // A target that went away: the flight ends where it was last seen.
        if (target) end = target->Position() + offset;
        const float p = std::clamp(pickCurve.Evaluate(t), 0.f, 1.f);
        transform().SetPosition(start + (end - start) * p + engine::kUp * pickHeightCurve.Evaluate(t));
        const float turn = spin * rotationSpeedCurve.Evaluate(2.f * t) * (t - before);
        g.SetUp(engine::math::Rotate(engine::math::AngleAxis(turn, axis), g.Up()));
        co_await engine::EndOfFrame{};
    }
    if (target) end = target->Position() + offset;
    transform().SetPosition(end);
    g.SetUp(upBefore);
    if (onFinish) onFinish();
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
