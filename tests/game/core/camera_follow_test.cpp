/*
 * Steps a camera whose target is a shared transform, checks where it ends up and how it tilts,
 * then clears the target and checks that a further step does not move it.
 */
#include <gtest/gtest.h>

#include "game/presentation/camera/camera_follow.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

using CameraFollowTest = test::GameTest;

TEST_F(CameraFollowTest, KeepsItsOffsetAndLooksAtThePlayer) {
    auto* player = MakeAsset<ScriptableTransform>("values/Player");
    engine::GameObject* p = h.Create("player");
    player->SetTransform(&p->transform());
    auto* cam = h.Create("camera")->AddComponent<CameraFollow>();
    cam->target = player;
    cam->lookOffset = engine::Vector3(0.f);
    p->transform().SetPosition({3, 0, 5});
    h.Step();
    // The camera stands at player plus (0, 12, -8). Looking back along that gap gives a unit
    // forward of about (0, -0.83, 0.55).
    EXPECT_EQ(cam->transform().Position(), engine::Vector3(3, 12, -3));
    engine::Vector3 f = cam->transform().Forward();
    EXPECT_GT(f.z, 0.f);    // looks forward...
    EXPECT_LT(f.y, -0.7f);  // ...and down
    player->SetTransform(nullptr);
    h.Step();  // no target: stays put
    EXPECT_EQ(cam->transform().Position(), engine::Vector3(3, 12, -3));
}

}  // namespace
}  // namespace game
