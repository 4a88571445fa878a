// The camera rig of the first world on its real content: what the motor and
// the bot steer by, and what a 540 x 960 portrait screen shows at the start.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/content/resources.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "engine/render/camera.h"
#include "game/core/scriptable_values.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/player/character_motor.h"
#include "game/player/player_controller.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/presentation/camera/camera_adjuster.h"
#include "game/presentation/camera/camera_cover.h"
#include "game/presentation/camera/screen_cover.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class World1Camera : public World1Test {
protected:
    void Start() { StartPlay(60); }
    engine::Transform* Named(const std::string& name) {
        engine::GameObject* g = runtime->FindObject(name);
        return g ? &g->transform() : nullptr;
    }
    // Where a point shows on a portrait phone screen: x and y from 0 to 1, y up.
    static Vector3 OnScreen(const engine::Camera& cam, Vector3 world) {
        const engine::Matrix4 proj = glm::perspectiveLH_NO(glm::radians(cam.fieldOfView), 540.f / 960.f,
                                                           cam.nearClipPlane, cam.farClipPlane);
        const engine::Vector4 clip = proj * cam.ViewMatrix() * engine::Vector4(world, 1.f);
        return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, clip.w};
    }
};

TEST_F(World1Camera, TheRigFollowsThePlayerAndTheMotorSteersByItsCamera) {
    Start();
    CameraController* rig = CameraController::Instance;
    ASSERT_NE(rig, nullptr);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(rig->MainCam(), cam);
    // The camera sits under the zoom child, which leaves its local pose to the shake.
    EXPECT_EQ(rig->zoomCam.get(), cam->transform().Parent());
    auto* pc = runtime->FindObjectOfType<PlayerController>();
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(CameraFocusManager::Instance.get(), nullptr);
    EXPECT_EQ(CameraFocusManager::Instance->MainTarget(), static_cast<ICameraTarget*>(pc));
    auto* motor = pc->GetComponent<CharacterMotor>();
    ASSERT_NE(motor->camera_transform, nullptr);
    EXPECT_EQ(motor->camera_transform->transform(), &cam->transform());
    EXPECT_NEAR(engine::math::Distance(rig->BasePosition(), pc->transform().Position()), 0.f, 1e-4f);
    // A focus elsewhere takes the camera away and gives the player back.
    CameraFocusManager::SetTemporaryFocus(Vector3(0, 0, 12), nullptr);
    EXPECT_FALSE(pc->IsPlugged());
    Frames(150);
    EXPECT_TRUE(pc->IsPlugged());
}

TEST_F(World1Camera, APortraitScreenShowsThePlayerTheStationsAroundItAndRoomForTheHud) {
    Start();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto* pc = runtime->FindObjectOfType<PlayerController>();
    ASSERT_NE(pc, nullptr);
    const Vector3 player = OnScreen(*cam, pc->transform().Position() + Vector3(0, 1, 0));
    EXPECT_GT(player.x, 0.4f);
    EXPECT_LT(player.x, 0.6f);
    EXPECT_GT(player.y, 0.2f);
    EXPECT_LT(player.y, 0.5f);
    // Below the HUD's top strip and inside the sides: the grill's near side,
    // its output, the counter and the trash can.
    struct Spot {
        const char* name;
        Vector3 offset;
    };
    for (const Spot& s : {Spot{"Grill", {0.5f, 0, 0}}, Spot{"Grill Output", {}}, Spot{"Counter S1 Food", {}},
                          Spot{"Trash Can", {}}}) {
        SCOPED_TRACE(s.name);
        engine::Transform* t = Named(s.name);
        ASSERT_NE(t, nullptr);
        const Vector3 p = OnScreen(*cam, t->Position() + s.offset);
        EXPECT_GT(p.x, 0.f);
        EXPECT_LT(p.x, 1.f);
        EXPECT_GT(p.y, 0.1f);
        EXPECT_LT(p.y, 0.85f);
        EXPECT_GT(p.z, 0.f);
    }
}

TEST_F(World1Camera, TheScreenCoverHidesTheSceneChangeAndGoesAwayOnceTheWorldIsUp) {
    auto* cover = runtime->FindObjectOfType<ScreenCover>();
    ASSERT_NE(cover, nullptr);
    engine::Ref<ScreenCover> kept(cover);
    ASSERT_NE(cover->graphic(), nullptr);
    EXPECT_FALSE(cover->graphic()->ActiveInHierarchy());
    bool covered = false;
    for (int i = 0; i < 120 && !runtime->FindObjectOfType<PlayerController>(); ++i) {
        Frames(1);
        covered = covered || cover->graphic()->ActiveInHierarchy();
    }
    ASSERT_NE(runtime->FindObjectOfType<PlayerController>(), nullptr);
    EXPECT_TRUE(covered);
    EXPECT_TRUE(cover->graphic()->ActiveInHierarchy());  // still up as the world appears
    Frames(60);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(cover->graphic()->ActiveInHierarchy());
}

// The world waits under a dim behind "tap to start"; the tap clears
// it in real time, whatever the game's speed, and the sprite stops drawing.
TEST_F(World1Camera, TheCameraCoverDimsTheWorldUnderTheStartPanelAndClearsInRealTime) {
    Frames(120);
    CameraCover* cover = CameraCover::Instance;
    ASSERT_NE(cover, nullptr);
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cover->gameObject(), cam->gameObject()) << "on the world camera";
    engine::SpriteRenderer* img = cover->Cover_img.get();
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->transform().Parent(), &cam->transform());
    // In front of the camera and wider than what it sees there, on any
    // window from portrait to a wide landscape one.
    const float z = img->transform().LocalPosition().z;
    EXPECT_GT(z, cam->nearClipPlane);
    ASSERT_NE(img->sprite, nullptr);
    const engine::Vector2 size = img->sprite->Size() * engine::Vector2(img->transform().LocalScale());
    const float halfHeight = z * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    EXPECT_GT(size.y * 0.5f, halfHeight);
    EXPECT_GT(size.x * 0.5f, halfHeight * 16.f / 9.f);
    EXPECT_TRUE(img->IsEnabled());
    EXPECT_GT(img->colour.a, 0.3f) << "dimmed under the start panel";

    // The tap on the start panel.
    auto& in = engine::Input::Current();
    in.InjectPointer(engine::PointerAction::Down, 270, 480);
    Frames(2);
    engine::Time::SetTimeScale(0.25f);
    in.InjectPointer(engine::PointerAction::Up, 270, 480);
    Frames(6);
    EXPECT_TRUE(img->IsEnabled()) << "clearing";
    EXPECT_LT(img->colour.a, 0.45f);
    EXPECT_GT(img->colour.a, 0.3f);
    Frames(34);
    engine::Time::SetTimeScale(1.f);
    EXPECT_FLOAT_EQ(img->colour.a, 0.f) << "0.6 s of real time, at a quarter of the game's speed";
    EXPECT_FALSE(img->IsEnabled());
}

// Signs over the player turn with the camera rig's base rather than by a
// tilt of their own.
TEST_F(World1Camera, SignsOverThePlayerFaceTheCameraBase) {
    Start();
    auto* base = engine::Resources::Find<ScriptableTransform>("Camera_Base");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(CameraController::Instance.get(), nullptr);
    EXPECT_EQ(base->transform(), &CameraController::Instance->transform()) << "the rig's base";
    const Vector3 facing = engine::math::Rotate(base->transform()->Rotation(), engine::kForward);

    // The stack's full sign shows only when the stack is full.
    auto* stack = engine::Resources::Load<Inventory>("inventories/PlayerInventory");
    ASSERT_TRUE(stack->TryAdd(engine::Resources::Load<ItemType>("items/Meat"), stack->FreeSpace()));
    Frames(5);
    int checked = 0;
    for (CameraAdjuster* a : runtime->FindObjectsOfType<CameraAdjuster>()) {
        const Vector3 f = engine::math::Rotate(a->transform().Rotation(), engine::kForward);
        EXPECT_NEAR(engine::math::Distance(f, facing), 0.f, 1e-3f) << a->gameObject()->Name();
        ++checked;
    }
    EXPECT_GE(checked, 2) << "the tool bubble and the full sign";
}

}  // namespace
}  // namespace game::test
