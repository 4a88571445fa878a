// Shakes asked for by strength move the camera about its rest pose and end
// exactly on it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "game/presentation/camera/camera_shake.h"
#include "tests/support/harness.h"

namespace game {
namespace {

using engine::Vector3;

struct ShakeRig {
    explicit ShakeRig(engine::test::Harness& h) {
        engine::GameObject* cam = h.Create("Camera");
        cam->transform().SetLocalPosition({0.f, 0.f, -20.f});
        cam->transform().SetLocalRotation(engine::math::FromEuler(Vector3(10.f, 0.f, 0.f)));
        shake = cam->AddComponent<CameraShake>();
        shake->normal = {1.f, 4.f};
        shake->high = {4.f, 4.f};
        shake->fadeInTime = 0.05f;
        shake->fadeOutTime = 0.4f;
        t = &cam->transform();
        rest = t->LocalPosition();
        restRotation = t->LocalRotation();
    }
    // The largest distance from the rest position over `seconds`.
    float Peak(engine::test::Harness& h, float seconds) {
        float peak = 0.f;
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            h.Step();
            peak = std::max(peak, engine::math::Distance(t->LocalPosition(), rest));
        }
        return peak;
    }
    CameraShake* shake = nullptr;
    engine::Transform* t = nullptr;
    Vector3 rest{0.f};
    engine::Quaternion restRotation;
};

TEST(ShakeByStrength, AHighShakeMovesFartherThanANormalOneAndBothEndOnTheRestPose) {
    engine::test::Harness h;
    ShakeRig rig(h);
    h.Step();
    CameraShake::Shake(ShakeType::normal);
    const float normal = rig.Peak(h, 1.f);
    EXPECT_GT(normal, 0.f);
    EXPECT_EQ(rig.shake->RunningShakes(), 0);
    EXPECT_EQ(rig.t->LocalPosition(), rig.rest);
    EXPECT_EQ(rig.t->LocalRotation(), rig.restRotation);
    CameraShake::Shake(ShakeType::high);
    const float high = rig.Peak(h, 1.f);
    EXPECT_GT(high, 2.f * normal);
    EXPECT_EQ(rig.t->LocalPosition(), rig.rest);
}

TEST(ShakeByStrength, AnUnknownStrengthOrNoShakerShakesNothing) {
    engine::test::Harness h;
    CameraShake::Shake(ShakeType::high);  // nothing there yet
    ShakeRig rig(h);
    h.Step();
    CameraShake::Shake(static_cast<ShakeType>(7));
    EXPECT_EQ(rig.shake->RunningShakes(), 0);
    EXPECT_EQ(rig.Peak(h, 0.5f), 0.f);
}

}  // namespace
}  // namespace game
