#pragma once
// A bush or tree that wobbles away from a carrier brushing past it.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/render/particles.h"
#include "game/combat/fleeing_bird.h"

namespace game {

class Shaker : public engine::Component {
public:
    static constexpr const char* kCarrierTag = "Container";
    // Percent chance that a brush sends a bird up.
    static constexpr int BIRDSPAWNCHANCE = 7;

    // Tilt in degrees over time; the last key's time is the wobble's length.
    engine::AnimationCurve rotateCurve;
    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::Transform> graphic;
    std::vector<engine::Ref<FleeingBird>> birds;

    // Wobbles away from `from`; a new wobble cuts a running one short and
    // still settles back to the rest pose.
    void Shake(engine::Vector3 from);
    bool IsShaking() const { return live.currentShake.IsRunning(); }
    // One of `birds`, taking off above the bush.
    void SpawnBird();

    void Started() override;
    void TriggerEntered(engine::Collider& other) override;
    void CollisionEntered(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("rotateCurve", rotateCurve);
        v.Field("ps", ps);
        v.Field("graphic", graphic);
        v.Field("birds", birds);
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
