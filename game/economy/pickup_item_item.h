#pragma once
// An item lying in the world (meat, a potato) that a character picks into
// its container: it flies to the carrier's pack and becomes one of its models.

#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/ref.h"
#include "engine/math/curve.h"
#include "game/economy/pickup_item.h"

namespace game {

class HyperAudioEvent;
class ItemType;

class PickupItem_Item : public PickupItem {
public:
    engine::Ref<engine::ClipPlayer> anim;
    ItemType* type = nullptr;
    HyperAudioEvent* collect_sfx = nullptr;
    // Progress of the pick flight over time; its last key ends it.
    engine::AnimationCurve pickCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 0.35f, 1.f);
    engine::AnimationCurve pickHeightCurve{std::vector<engine::Keyframe>{
        {0.f, 0.f, 0.f, 4.f}, {0.175f, 0.5f, 0.f, 0.f}, {0.35f, 0.f, -4.f, 0.f}}};
    engine::AnimationCurve bounceCurve;

    ItemType* DropType() const { return type; }
    engine::Vector3 position() const { return transform().Position(); }
    bool IsPicked() const { return picking.active; }

    // Collects into the container when it has room.
    bool Pickup(Container* target);
    void DeactivateObject() { Deactive(); }
    // Held inline: a container's landing callback keeps three handles.
    using PickDone = engine::InlineFunction<void(), 96>;
    // Flies to `target` + `offset` (following the target) and calls `onFinish` there.
    void Pick(engine::Transform* target, engine::Vector3 offset, PickDone onFinish);

    void Collect(Container* target) override;
    void Enabled() override;
    void Disabled() override;
    void Tick() override;

    static void Operations(engine::OperationTable& ops) {
        PickupItem::Operations(ops);
        ops.Add("DeactivateObject", &PickupItem_Item::DeactivateObject);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    // The flight to a collector, moved on every frame like the throw.
    struct Flight {
        bool active = false;
        engine::Ref<engine::Transform> target;
        engine::Vector3 offset{0.f};
        engine::Vector3 start{0.f};
        engine::Vector3 end{0.f};
        engine::Vector3 upBefore{0.f, 1.f, 0.f};
        engine::Vector3 axis{0.f, 1.f, 0.f};
        // Degrees per second, so that the spin is the same at any frame rate.
        float spin = 0.f;
        float t = 0.f;
        PickDone onFinish;
    };
    void StepPick();
    engine::RuntimeOnly<Flight> picking;
};

}  // namespace game
