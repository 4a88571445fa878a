#pragma once
// Shakes the object it sits on (a camera under the rig's zoom child) when a
// hit asks for a shake by strength. It owns its object's local pose: the pose
// at creation plus the running shakes' offsets.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/platform/camera_shake.h"
#include "game/core/single_instance.h"
#include "game/presentation/camera/shake_type.h"

namespace game {

struct ShakeStrength {
    float magnitude = 1.f;
    float roughness = 4.f;

    void Fields(engine::FieldVisitor& v) {
        v.Field("magnitude", magnitude);
        v.Field("roughness", roughness);
    }
};

class CameraShake : public engine::Component {
public:
    static inline SingleInstance<CameraShake> Instance;

    ShakeStrength normal{1.5f, 4.f};
    ShakeStrength high{3.5f, 8.f};
    float fadeInTime = 0.05f;
    float fadeOutTime = 0.5f;

    // Nothing without a live shake component, or for a strength it does not know.
    static void Shake(ShakeType type);
    int RunningShakes() const { return live.shaker.ActiveCount(); }

    void Created() override;
    void Destroyed() override { Instance.Release(this); }
    void LateTick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("normal", normal);
        v.Field("high", high);
        v.Field("fadeInTime", fadeInTime);
        v.Field("fadeOutTime", fadeOutTime);
    }

private:
    struct Live {
        engine::CameraShaker shaker;
        engine::Vector3 restPosition{0.f};
        engine::Quaternion restRotation{1.f, 0.f, 0.f, 0.f};
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
