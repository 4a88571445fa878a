// Glow and screen effects drawn for real (offscreen GL): the sweep band
// through the glow line's properties, flashes, and the outline limited to
// what the mask maker marks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/curve.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "game/presentation/effects/glow_line.h"
#include "game/presentation/effects/glow_manager.h"
#include "game/presentation/effects/mask_maker.h"
#include "game/presentation/effects/post_process_color.h"
#include "game/presentation/effects/post_process_depth_color.h"
#include "game/presentation/effects/post_process_sobel.h"
#include "tests/engine/render/gl_fixture.h"

namespace game {
namespace {

using engine::test::Near;

class GameEffects : public engine::test::GlScene {
protected:
    engine::GameObject* Box(engine::Material* m, engine::Vector3 pos, float scale = 1.f) {
        engine::GameObject* g = h->Create("Box");
        g->transform().SetPosition(pos);
        g->transform().SetLocalScale(engine::Vector3(scale));
        auto* r = g->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
        r->SetSharedMaterial(m);
        return g;
    }
    // Screen pixel (from the top-left) of a world point.
    std::array<int, 4> PixelOf(engine::Vector3 world) {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), camera->PixelHeight() - 1 - static_cast<int>(s.y));
    }
    void SetUp() override {
        GlScene::SetUp();
        camera = MakeCamera({0.f, 0.f, 1.f, 1.f});
        red.SetColor(engine::Colour::Red());
    }
    engine::Camera* camera = nullptr;
    engine::Material red{"Unlit"};
};

TEST_F(GameEffects, AGlowLineSweepsItsBandAcrossTheObjectAndLeavesItAsItWas) {
    engine::GameObject* box = Box(&red, {0.f, 0.f, 5.f}, 2.f);
    box->SetActive(false);
    auto* glow = box->AddComponent<GlowLine>();
    glow->Duration = 1.f;
    box->SetActive(true);
    // A plain white band texture, so any covered pixel shows the band.
    glow->Glowmat()->SetTexture("_GlowTex", engine::Texture2D::White());
    auto* r = box->GetComponent<engine::MeshRenderer>();
    ASSERT_EQ(r->SharedMaterials().size(), 2u);
    EXPECT_EQ(r->SharedMaterials()[1], glow->Glowmat());

    h->Step(1);
    EXPECT_TRUE(Near(PixelOf({0.f, 0.f, 4.f}), 255, 0, 0)) << "at rest the object looks unchanged";

    glow->Glow();
    std::vector<engine::Vector2> offsets;
    bool lit = false;
    for (int i = 0; i < 80 && glow->IsSweeping(); ++i) {
        h->Step(1);
        offsets.push_back(glow->Glowmat()->GetTextureOffset("_GlowTex"));
        const auto px = PixelOf({0.f, 0.f, 4.f});
        if (px[1] > 100 && px[2] > 100) lit = true;
    }
    EXPECT_TRUE(lit) << "the band was drawn over the object";
    ASSERT_GE(offsets.size(), 58u);
    // The first step runs inside Glow(), then one a frame: linear in time.
    EXPECT_NEAR(offsets.front().x, 1.f - 2.f * 2.f / 60.f, 1e-3f);
    EXPECT_NEAR(offsets[28].x, 0.f, 1e-3f) << "half way, half way across";
    EXPECT_NEAR(offsets[28].y, 0.f, 1e-3f);
    EXPECT_EQ(glow->Glowmat()->GetVector("_ScreenBound"), engine::Vector4(0.f)) << "reset at the end";
    EXPECT_NEAR(glow->Glowmat()->GetTextureOffset("_GlowTex").x, -1.f, 1e-5f);
    h->Step(1);
    EXPECT_TRUE(Near(PixelOf({0.f, 0.f, 4.f}), 255, 0, 0));

    // The screen rectangle covers the object on screen.
    const engine::Vector4 rect = GlowLine::ScreenRect(r->Bounds());
    EXPECT_LT(rect.x, 0.5f);
    EXPECT_GT(rect.y, 0.5f);
    EXPECT_LT(rect.z, 0.5f);
    EXPECT_GT(rect.w, 0.5f);

    // Disabling takes out exactly its own material.
    engine::Material other("Unlit");
    r->SetSharedMaterials({&red, glow->Glowmat(), &other});
    glow->SetEnabled(false);
    EXPECT_EQ(r->SharedMaterials(), (std::vector<engine::Material*>{&red, &other}));
}

TEST_F(GameEffects, AGlowManagerFlashesMeshesAlongItsCurve) {
    engine::GameObject* box = Box(&red, {0.f, 0.f, 5.f}, 2.f);
    auto* filter = box->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    engine::GameObject* m = h->Create("Glow Manager");
    m->SetActive(false);
    auto* glow = m->AddComponent<GlowManager>();
    glow->glowCurve = engine::AnimationCurve({{0.f, 1.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}});
    m->SetActive(true);
    glow->colMat()->SetColor("_Color", engine::Colour(0.f, 1.f, 0.f, 0.f));
    glow->Glow(std::vector<engine::MeshFilter*>{filter}, GlowType::Color);
    h->Step(1);
    EXPECT_TRUE(Near(PixelOf({0.f, 0.f, 4.f}), 0, 255, 0, 20)) << "the flash covers the mesh";
    EXPECT_FLOAT_EQ(glow->colMat()->GetColor("_Color").a, 1.f);
    h->StepSeconds(0.6f);
    EXPECT_TRUE(Near(PixelOf({0.f, 0.f, 4.f}), 255, 0, 0)) << "and is gone after the curve's last key";
    EXPECT_EQ(glow->MaterialFor(static_cast<GlowType>(7)), nullptr);
}

TEST_F(GameEffects, TheOutlineIsDrawnOnlyAroundWhatTheMaskMarks) {
    engine::Material marked("Unlit");
    marked.SetColor(engine::Colour::Red());
    marked.SetTag(MaskMaker::kTag);
    engine::GameObject* left = Box(&marked, {-1.6f, 0.f, 6.f});
    left->SetLayer(10);
    Box(&red, {1.6f, 0.f, 6.f});

    engine::GameObject* maskCam = h->Create("Mask Camera", &camera->transform());
    maskCam->SetActive(false);
    auto* mc = maskCam->AddComponent<engine::Camera>();
    mc->backgroundColor = engine::Colour::Black();
    mc->cullingMask = 1u << 10;
    auto* maker = maskCam->AddComponent<MaskMaker>();
    maker->DownSampling = 2;
    maskCam->SetActive(true);

    camera->gameObject()->SetActive(false);
    auto* sobel = camera->gameObject()->AddComponent<PostProcess_Sobel>();
    sobel->outlineColor = engine::Colour::Green();
    sobel->maskStep = 0.5f;
    camera->gameObject()->SetActive(true);
    EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::DepthNormals);
    h->Step(2);

    ASSERT_NE(maker->mask(), nullptr);
    EXPECT_EQ(maker->mask()->Width(), 45);
    EXPECT_EQ(maker->mask()->Height(), 80);
    EXPECT_FALSE(mc->IsEnabled()) << "it renders only when asked";
    EXPECT_EQ(sobel->material()->GetTexture("_Mask"), maker->mask());

    // Count outline pixels along a row through both boxes.
    const int row = camera->PixelHeight() - 1 - static_cast<int>(camera->WorldToScreenPoint({0.f, 0.f, 6.f}).y);
    const int mid = camera->PixelWidth() / 2;
    int leftEdges = 0, rightEdges = 0;
    for (int x = 0; x < camera->PixelWidth(); ++x) {
        const auto px = Pixel(x, row);
        if (px[1] > 200 && px[0] < 60 && px[2] < 60) (x < mid ? leftEdges : rightEdges)++;
    }
    EXPECT_GT(leftEdges, 0) << "the marked box is outlined";
    EXPECT_EQ(rightEdges, 0) << "the other is not";
    EXPECT_TRUE(Near(PixelOf({1.6f, 0.f, 5.5f}), 255, 0, 0)) << "the image passes through elsewhere";
}

TEST_F(GameEffects, WithoutAMaskMakerTheOutlineKeepsItsOwnMaskAndTintAndHazeGrade) {
    Box(&red, {0.f, 0.f, 5.f}, 2.f);
    camera->farClipPlane = 20.f;
    camera->gameObject()->SetActive(false);
    auto* sobel = camera->gameObject()->AddComponent<PostProcess_Sobel>();
    auto* tint = camera->gameObject()->AddComponent<PostProcess_Color>();
    tint->tint = {0.5f, 1.f, 1.f, 1.f};
    auto* haze = camera->gameObject()->AddComponent<PostProcess_DepthColor>();
    haze->closeColor = {0.f, 0.f, 0.f, 0.f};
    haze->farColor = {1.f, 1.f, 1.f, 1.f};
    camera->gameObject()->SetActive(true);
    EXPECT_EQ(camera->depthTextureMode, engine::DepthTextureMode::DepthNormals)
        << "the haze does not take the normals away from the outline";
    EXPECT_FALSE(MaskMaker::hasMask());
    engine::Texture* own = engine::Texture2D::White();
    sobel->material()->SetTexture("_Mask", own);
    h->Step(2);
    EXPECT_EQ(sobel->material()->GetTexture("_Mask"), own);
    EXPECT_EQ(MaskMaker::Mask(), MaskMaker::Mask()) << "one fallback per run, not a new texture per call";
    EXPECT_EQ(MaskMaker::Mask()->Width(), 128);
    // The tint halves red; far away the haze whitens the background.
    const auto near = PixelOf({0.f, 0.f, 4.f});
    EXPECT_NEAR(near[0], 128 + (255 - 128) * 4 / 20, 40);
    const auto sky = Pixel(2, 2);
    EXPECT_GT(sky[0], 200) << "the far plane is all haze";
}

}  // namespace
}  // namespace game
