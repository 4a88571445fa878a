#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "tests/engine/render/gl_fixture.h"

namespace engine::test {
namespace {

class HeadlessRender : public GlScene {};

TEST_F(HeadlessRender, ScreenshotShowsRedBoxInFrontOfCameraOnClearColour) {
    MakeCamera({0.f, 0.f, 1.f, 1.f});
    Material red("Unlit");
    red.SetColor(Colour::Red());
    GameObject* box = h->Create("Box");
    box->transform().SetPosition({0.f, 0.f, 5.f});
    auto* r = box->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Primitive(PrimitiveType::Box);
    r->SetSharedMaterial(&red);
    h->Step();

    auto path = (h->DataDir() / "shot.png").string();
    ASSERT_TRUE(renderer().Screenshot(path));
    int w = 0, hh = 0, n = 0;
    // The last argument forces four channels whatever the file holds, which the offsets in `at`
    // rely on; n receives the file's own channel count. The buffer belongs to the caller and is
    // released at the end.
    unsigned char* img = stbi_load(path.c_str(), &w, &hh, &n, 4);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(hh, 160);
    auto at = [&](int x, int y) {
        const unsigned char* p = img + (static_cast<size_t>(y) * w + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // The box covers the centre, while two opposite corners must keep the clear colour.
    EXPECT_TRUE(Near(at(w / 2, hh / 2), 255, 0, 0)) << at(w / 2, hh / 2)[0] << "," << at(w / 2, hh / 2)[2];
    EXPECT_TRUE(Near(at(0, 0), 0, 0, 255));
    EXPECT_TRUE(Near(at(w - 1, hh - 1), 0, 0, 255));
    stbi_image_free(img);
}

// Left-handed: +x shows on the right, +y at the top; one-sided faces show
// only their front (the side their normal faces).
TEST_F(HeadlessRender, WorldAxesAndFaceWindingMatchTheScreen) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    Material green("Unlit");
    green.SetColor(Colour::Green());
    // Places a green one-sided quad. With no rotation it faces back towards a camera looking along
    // +z; a yaw of 180 turns it away.
    auto quad = [&](Vector3 pos, Vector3 euler) {
        GameObject* g = h->Create("Quad");
        g->transform().SetPosition(pos);
        g->transform().SetEulerAngles(euler);
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(PrimitiveType::Quad);
        r->SetSharedMaterial(&green);
        return g;
    };
    quad({1.f, 0.f, 5.f}, {0.f, 0.f, 0.f});     // right of centre, facing the camera
    quad({0.f, 2.f, 5.f}, {0.f, 0.f, 0.f});     // above centre
    quad({-1.f, 0.f, 5.f}, {0.f, 180.f, 0.f});  // left, turned away: culled
    // Turned so that its front faces the camera, so winding does not hide it. If points behind the
    // camera were projected, it would show up at the centre.
    quad({0.f, 0.f, -5.f}, {0.f, 180.f, 0.f});  // behind the camera
    h->Step();
    const int cx = 45, cy = 80;
    // At depth 5 one unit is about 28 pixels.
    EXPECT_TRUE(Near(Pixel(cx + 28, cy), 0, 255, 0));
    // Two units up at depth 5 is about 55 pixels, subtracted because Pixel counts rows from the
    // top.
    EXPECT_TRUE(Near(Pixel(cx, cy - 55), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(cx - 28, cy), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(cx, cy), 0, 0, 0));
}

TEST_F(HeadlessRender, LitSceneWithShadowsDrawsWithoutGlErrors) {
    // Starts before anything is drawn, so errors from the first use of shaders and shadow maps are
    // captured.
    LogCapture log;
    Camera* cam = MakeCamera();
    cam->transform().SetPosition({0.f, 6.f, -8.f});
    cam->transform().LookAt(Vector3(0.f));
    h->Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50.f, 30.f, 0.f});
    GameObject* ground = h->Create("Ground");
    ground->transform().SetLocalScale(Vector3(4.f));
    ground->AddComponent<MeshRenderer>()->mesh = Mesh::Primitive(PrimitiveType::Plane);
    for (PrimitiveType p : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                            PrimitiveType::Capsule, PrimitiveType::Cone}) {
        GameObject* g = h->Create("Thing");
        // Spaces the shapes 1.5 units apart by their enum value, so they stand side by side over
        // the ground.
        g->transform().SetPosition({static_cast<float>(p) * 1.5f - 6.f, 1.f, 0.f});
        g->AddComponent<MeshRenderer>()->mesh = Mesh::Primitive(p);
    }
    h->Step(2);
    for (auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    // The lit ground is neither the clear colour nor black.
    auto px = Pixel(45, 150);
    // The bottom of the view shows the ground. Blue would mean it was not drawn, and a channel sum
    // of 60 or less that it was drawn but hardly lit.
    EXPECT_FALSE(Near(px, 0, 0, 255, 10));
    EXPECT_GT(px[0] + px[1] + px[2], 60);
}

class Instancing : public GlScene {
protected:
    // The boxes are tiny so that a hundred fit in the view, and the tint is set on the renderer,
    // leaving the shared material untouched.
    MeshRenderer* Box(Material* m, Vector3 pos, Colour tint = Colour::White()) {
        GameObject* g = h->Create("Box");
        g->transform().SetPosition(pos);
        g->transform().SetLocalScale(Vector3(0.1f));
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(PrimitiveType::Box);
        r->SetSharedMaterial(m);
        r->colour = tint;
        return r;
    }
};

TEST_F(Instancing, BoxesSharingMeshAndMaterialAreOneDrawCall) {
    MakeCamera();
    Material a("Unlit"), b("Unlit");
    for (int i = 0; i < 100; ++i) Box(&a, {(i % 10) * 0.2f - 1.f, (i / 10) * 0.2f - 1.f, 6.f});
    h->Step();
    EXPECT_EQ(renderer().Stats().drawCalls, 1);
    // One hundred boxes of 12 triangles each, all counted although they go out in a single call.
    EXPECT_EQ(renderer().Stats().triangles, 1200);
    EXPECT_EQ(renderer().Stats().instances, 100);

    // Another material is another batch; so is a renderer's own material copy.
    for (int i = 0; i < 5; ++i) Box(&b, {i * 0.2f, 1.2f, 6.f});
    h->Step();
    EXPECT_EQ(renderer().Stats().drawCalls, 2);
    // Material() gives this renderer its own copy, so the colour change does not reach the other
    // hundred boxes, and the copy forms a third batch. The instances are then 100 + 5 + 1 = 106.
    Box(&a, {0.f, 1.5f, 6.f})->Material()->SetColor(Colour::Red());
    h->Step();
    EXPECT_EQ(renderer().Stats().drawCalls, 3);
    EXPECT_EQ(renderer().Stats().instances, 106);
}

TEST_F(Instancing, EachInstanceKeepsItsOwnColourAndPlace) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    Material shared("Unlit");
    Box(&shared, {-0.5f, 0.f, 3.f}, Colour::Red())->transform().SetLocalScale(Vector3(0.5f));
    Box(&shared, {0.5f, 0.f, 3.f}, Colour::Green())->transform().SetLocalScale(Vector3(0.5f));
    h->Step();
    // A single call means that both boxes went out together, so their colours and positions must
    // have come from per-instance data.
    EXPECT_EQ(renderer().Stats().drawCalls, 1);
    // 0.5 units at depth 3 is about 23 pixels from the centre.
    EXPECT_TRUE(Near(Pixel(45 - 23, 80), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(45 + 23, 80), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(45, 80), 0, 0, 0));
}

TEST_F(Instancing, ObjectsOutsideTheViewAreNotDrawn) {
    MakeCamera();
    Material m("Unlit");
    Box(&m, {0.f, 0.f, 5.f});
    Box(&m, {0.f, 0.f, -5.f});    // behind
    Box(&m, {50.f, 0.f, 5.f});    // far to the side
    Box(&m, {0.f, 0.f, 5000.f});  // past the far plane
    h->Step();
    // Only the first box is in view; the other three must be dropped before they are counted as
    // instances.
    EXPECT_EQ(renderer().Stats().instances, 1);
}

// Renderers that come and go (pooled things shown and hidden) are found in
// their list at once; what is drawn is what stands, however many went.
TEST_F(Instancing, RenderersComingAndGoingAreDrawnAsTheyStand) {
    MakeCamera();
    Material m("Unlit");
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 100; ++i)
        boxes.push_back(Box(&m, {(i % 10) * 0.2f - 1.f, (i / 10) * 0.2f - 1.f, 6.f}));
    const size_t others = renderer().RendererCount() - 100;
    for (int i = 0; i < 60; ++i) boxes[static_cast<size_t>(i * 5 / 3)]->gameObject()->SetActive(false);
    renderer().Remove(boxes[0]);  // gone already: nothing changes
    h->Step();
    EXPECT_EQ(renderer().RendererCount(), others + 40);
    EXPECT_EQ(renderer().Stats().instances, 40);
    for (MeshRenderer* b : boxes) b->gameObject()->SetActive(true);
    renderer().Add(boxes[7]);  // there already: listed once
    h->Step();
    EXPECT_EQ(renderer().RendererCount(), others + 100);
    EXPECT_EQ(renderer().Stats().instances, 100);
    h->Rt().Destroy(boxes[3]->gameObject());
    h->Step();  // it goes at the end of this frame
    h->Step();
    EXPECT_EQ(renderer().Stats().instances, 99);
}

}  // namespace
}  // namespace engine::test
