#pragma once
// A bush or tree that wobbles away from a carrier brushing past it.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/render/particles.h"

namespace game {

class Shaker : public engine::Component {
public:
    static constexpr const char* kCarrierTag = "Container";

    // Tilt in degrees over time; the last key's time is the wobble's length.
    engine::AnimationCurve rotateCurve;
    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::Transform> graphic;

    // Wobbles away from `from`; a new wobble cuts a running one short and
    // still settles back to the rest pose.
    void Shake(engine::Vector3 from);
    bool IsShaking() const { return live.currentShake.IsRunning(); }

    void TriggerEntered(engine::Collider& other) override;
    void CollisionEntered(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("rotateCurve", rotateCurve);
        v.Field("ps", ps);
        v.Field("graphic", graphic);
    }

private:
    void Brushed(engine::Collider* other);
    engine::Routine ShakeRoutine(engine::Vector3 from);
    struct Live {
        engine::RoutineHandle currentShake;
        engine::Quaternion rest{1.f, 0.f, 0.f, 0.f};
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
