// The small presentation components, each on its main path.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/debug_draw.h"
#include "engine/core/runtime.h"
#include "engine/math/quaternion_ops.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particles.h"
#include "engine/render/renderers.h"
#include "engine/ui/text.h"
#include "game/core/scriptable_values.h"
#include "game/player/input.h"
#include "game/presentation/components/alpha_setter.h"
#include "game/presentation/components/fps_display.h"
#include "game/presentation/components/look_at_transform.h"
#include "game/presentation/components/material_tiling.h"
#include "game/presentation/components/particle_rotator.h"
#include "game/presentation/components/skin_setter.h"
#include "game/presentation/components/target_follower.h"
#include "game/presentation/components/test_ride.h"
#include "game/presentation/components/text_set_int.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

using engine::Vector3;

class Components : public test::GameTest {};

TEST_F(Components, AlphaSetterFadesAtItsRateAndStartsTransparent) {
    engine::GameObject* g = h.Create("Sign");
    g->SetActive(false);
    auto* sprite = g->AddComponent<engine::SpriteRenderer>();
    sprite->colour = {1.f, 0.5f, 0.f, 1.f};
    auto* a = g->AddComponent<AlphaSetter>();
    a->target = sprite;
    a->SwitchSpeed = 2.f;
    a->MaxAlpha = 0.8f;
    g->SetActive(true);
    h.Step(1);
    EXPECT_EQ(sprite->colour.a, 0.f) << "transparent before the first call";
    EXPECT_EQ(sprite->colour.g, 0.5f);
    a->Activate(true);
    h.Rt().RunFrames(2, 0.1f);
    EXPECT_NEAR(sprite->colour.a, 0.4f, 1e-5f);
    h.Rt().RunFrames(5, 0.1f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 0.8f) << "stops exactly on the target";
    EXPECT_TRUE(a->CallOperation("Activate", engine::OpArg(false)));
    h.Rt().RunFrames(10, 0.1f);
    EXPECT_EQ(sprite->colour.a, 0.f);
}

TEST_F(Components, MaterialTilingScrollsItsOwnCopyUntilLocked) {
    engine::Material shared("Unlit");
    engine::GameObject* pond = h.Create("Pond");
    pond->SetActive(false);
    auto* r = pond->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(&shared);
    auto* t = pond->AddComponent<MaterialTiling>();
    t->Speed = {0.5f, -1.f};
    pond->SetActive(true);
    h.Rt().RunFrames(4, 0.25f);
    EXPECT_EQ(t->TargetMat()->GetTextureOffset("_MainTex"), engine::Vector2(0.5f, -1.f));
    EXPECT_EQ(shared.GetTextureOffset("_MainTex"), engine::Vector2(0.f)) << "the shared material is left alone";
    t->Lock(true);
    h.Rt().RunFrames(4, 0.25f);
    EXPECT_EQ(t->Current(), engine::Vector2(0.5f, -1.f));
    t->Lock(false);
    r->SetEnabled(false);
    h.Rt().RunFrames(4, 0.25f);
    EXPECT_EQ(t->Current(), engine::Vector2(0.5f, -1.f)) << "a hidden renderer does not scroll";
}

TEST_F(Components, SkinSetterGivesTheSecondAndThirdCharactersTheFixedSkins) {
    engine::Mesh random1, random2, fixedA, fixedB;
    std::vector<engine::Mesh*> worn;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* c = h.Create("Customer");
        c->SetActive(false);
        auto* mesh = c->AddComponent<engine::SkinnedMeshRenderer>();
        auto* s = c->AddComponent<SkinSetter>();
        s->meshRenderer = mesh;
        s->skins = {&random1, &random2};
        s->fixedSkins = {&fixedA, &fixedB};
        c->SetActive(true);
        worn.push_back(mesh->SharedMesh());
    }
    const std::set<engine::Mesh*> randoms{&random1, &random2};
    EXPECT_TRUE(randoms.count(worn[0]));
    EXPECT_EQ(worn[1], &fixedA);
    EXPECT_EQ(worn[2], &fixedB);
    EXPECT_TRUE(randoms.count(worn[3]));
    EXPECT_TRUE(randoms.count(worn[4]));
    EXPECT_EQ(SkinSetter::fixedIndex.get(), 2);
}

TEST_F(Components, TargetFollowerStopsShortAndEasesInNearTheGoal) {
    engine::GameObject* target = h.Create("Target");
    target->transform().SetPosition({10.f, 0.f, 0.f});
    engine::GameObject* f = h.Create("Follower");
    auto* follow = f->AddComponent<TargetFollower>();
    follow->targetDistance = 2.f;
    follow->speed = 4.f;
    follow->SetTarget(&target->transform());
    h.Rt().RunFrames(1, 0.02f);  // one physics step
    EXPECT_NEAR(f->transform().Position().x, 4.f * 0.02f, 1e-4f) << "at most speed per second";
    EXPECT_NEAR(engine::math::Angle(f->transform().Rotation(), engine::math::Euler(0.f, 90.f, 0.f)), 0.f, 1e-2f)
        << "faces where it goes";
    // Squared distance 1 to the goal: moves at 1 per second, not 4.
    f->transform().SetPosition({7.f, 0.f, 0.f});
    h.Rt().RunFrames(1, 0.02f);
    EXPECT_NEAR(f->transform().Position().x, 7.f + 0.02f, 1e-4f);
    f->transform().SetPosition({7.5f, 0.f, 0.f});
    h.Rt().RunFrames(5, 0.02f);
    EXPECT_EQ(f->transform().Position().x, 7.5f) << "close enough: it stands";
    f->transform().SetPosition({0.f, 0.f, 0.f});
    follow->LockMovement(true);
    h.Rt().RunFrames(5, 0.02f);
    EXPECT_EQ(f->transform().Position().x, 0.f);
}

TEST_F(Components, LookAtTransformFacesTheSharedTransform) {
    ScriptableTransform player;
    engine::GameObject* p = h.Create("Player");
    p->transform().SetPosition({0.f, 0.f, -5.f});
    player.SetTransform(&p->transform());
    engine::GameObject* sign = h.Create("Sign");
    sign->AddComponent<LookAtTransform>()->target = &player;
    h.Step(1);
    EXPECT_NEAR(engine::math::Angle(sign->transform().Rotation(), engine::math::Euler(0.f, 180.f, 0.f)), 0.f, 1e-2f);
}

TEST_F(Components, TextSetIntShowsTheValuePlusItsOffsetAndFollowsChanges) {
    auto* areas = MakeAsset<ScriptableInt>("progress/Areas");
    areas->SetValue(2);
    engine::GameObject* g = h.Create("Count");
    g->SetActive(false);
    auto* label = g->AddComponent<engine::Text>();
    auto* t = g->AddComponent<TextSet_int>();
    t->target = areas;
    t->offset = 1;
    g->SetActive(true);
    EXPECT_EQ(label->text, "3");
    areas->SetValue(9);
    EXPECT_EQ(label->text, "10");
    h.Rt().Destroy(g);
    h.Step(1);
    areas->SetValue(4);  // reaches nothing destroyed
    EXPECT_EQ(areas->ValueChangeEvent.Count(), 0u);
}

TEST_F(Components, FPSDisplayMeasuresAndLeavesTheTargetFrameRateAlone) {
    engine::Application::SetTargetFrameRate(60);
    engine::GameObject* g = h.Create("FPS");
    g->SetActive(false);
    auto* label = g->AddComponent<engine::Text>();
    auto* fps = g->AddComponent<FPSDisplay>();
    g->SetActive(true);
    h.Rt().RunFrames(120, 0.02f);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60) << "the game's own rate stands";
    EXPECT_NEAR(fps->fps(), 50.f, 0.5f);
    EXPECT_EQ(fps->Format(), "20.0 ms (50 fps)");
    EXPECT_FALSE(label->IsEnabled()) << "hidden while the debug overlay is closed";
    engine::DebugDraw::SetView(FPSDisplay::kOverlayView, true);
    h.Rt().RunFrames(30, 0.02f);
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_EQ(label->text, "20.0 ms (50 fps)");
    engine::DebugDraw::SetView(FPSDisplay::kOverlayView, false);
}

TEST_F(Components, TestRideMovesOnlyWhileDragsArriveAndStopsOnTouches) {
    auto* provider = MakeAsset<InputProvider>("player/InputProvider");
    engine::GameObject* input = h.Rt().CreateObjectIn(h.Rt().PersistentScene(), "Input");
    InputManager* manager = input->AddComponent<InputManager>();
    engine::GameObject* kart = h.Create("Kart");
    kart->SetActive(false);
    auto* ride = kart->AddComponent<TestRide>();
    ride->Speed = 2.f;
    ride->inputProvider = provider;
    kart->SetActive(true);
    manager->OnTouchEvent.Invoke(true);
    manager->OnDragEvent.Invoke({0.f, 0.f, 1.f}, 0.5f);
    h.Rt().RunFrames(10, 0.1f);
    EXPECT_NEAR(kart->transform().Position().z, 1.f, 1e-4f);
    manager->OnTouchEvent.Invoke(false);
    h.Rt().RunFrames(10, 0.1f);
    EXPECT_NEAR(kart->transform().Position().z, 1.f, 1e-4f) << "a release stops it";

    // Parked, drags do not move it; on board again it needs a new drag.
    manager->OnDragEvent.Invoke({1.f, 0.f, 0.f}, 1.f);
    EXPECT_TRUE(ride->CallOperation("Ride", engine::OpArg(false)));
    EXPECT_FALSE(ride->IsEnabled());
    manager->OnDragEvent.Invoke({1.f, 0.f, 0.f}, 1.f);
    h.Rt().RunFrames(10, 0.1f);
    EXPECT_NEAR(kart->transform().Position().x, 0.f, 1e-4f) << "parked";
    ride->Ride(true);
    h.Rt().RunFrames(10, 0.1f);
    EXPECT_NEAR(kart->transform().Position().x, 0.f, 1e-4f) << "the drag from before it was parked is gone";
    manager->OnDragEvent.Invoke({1.f, 0.f, 0.f}, 1.f);
    h.Rt().RunFrames(10, 0.1f);
    EXPECT_NEAR(kart->transform().Position().x, 2.f, 1e-4f);
}

TEST_F(Components, ParticleRotatorTurnsParticlesWithTheHeading) {
    engine::GameObject* swimmer = h.Create("Swimmer");
    swimmer->transform().SetLocalRotation(engine::math::Euler(0.f, -90.f, 0.f));
    engine::GameObject* wake = h.Create("Wake");
    wake->SetActive(false);
    auto* ps = wake->AddComponent<engine::ParticleSystem>();
    // A long thin box: where its particles land shows how the shape was turned.
    ps->shape = engine::ParticleShape::Box;
    ps->boxSize = {1.f, 0.2f, 0.02f};
    ps->startSpeed = engine::MinMaxCurve(0.f);
    ps->rateOverTime = engine::MinMaxCurve(0.f);
    auto* r = wake->AddComponent<ParticleRotator>();
    r->TargetTransform = &swimmer->transform();
    r->Offset = 10.f;
    r->UpdateShapeRot = true;
    wake->SetActive(true);
    ps->Play();
    h.Step(1);
    EXPECT_NEAR(ps->startRotation.constant, 280.f, 1e-3f) << "heading brought into [0, 360) plus the offset";
    EXPECT_NEAR(ps->shapeRotation.x, 90.f, 1e-4f) << "degrees, as the engine reads them";
    EXPECT_NEAR(ps->shapeRotation.y, 280.f, 1e-3f);

    // Laid flat and turned to 280 degrees: the box's long side runs along
    // the heading's right, (cos 280, 0, -sin 280), on one level.
    ps->Emit(64);
    ASSERT_EQ(ps->Particles().size(), 64u);
    const float rad = glm::radians(280.f);
    const engine::Vector3 right(std::cos(rad), 0.f, -std::sin(rad));
    const engine::Vector3 forward(std::sin(rad), 0.f, std::cos(rad));
    float spreadRight = 0.f;
    for (const engine::Particle& p : ps->Particles()) {
        EXPECT_NEAR(p.position.y, 0.f, 0.011f) << "flat on the water";
        EXPECT_LE(std::abs(glm::dot(p.position, forward)), 0.101f);
        spreadRight = std::max(spreadRight, std::abs(glm::dot(p.position, right)));
    }
    EXPECT_GT(spreadRight, 0.3f) << "spread across the heading";

    ps->Stop();
    swimmer->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, 0.f));
    h.Step(1);
    EXPECT_NEAR(ps->startRotation.constant, 280.f, 1e-3f) << "a stopped effect is left alone";
}

}  // namespace
}  // namespace game
