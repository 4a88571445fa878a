// Render textures, screen effects through the rendered-image hook,
// replacement shaders, depth textures, overlays and one-frame meshes.
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "tests/engine/render/gl_fixture.h"

namespace engine::test {
namespace {

// A screen effect as game code writes one: a material over the image.
class TestEffect : public Component {
public:
    explicit TestEffect(Material* m = nullptr) : material(m) {}
    // The call is counted before the material is looked at, so a pass-through effect still proves
    // that its hook ran. With a material, src is drawn through it into dst and true reports that
    // dst holds the picture; with none, dst stays unwritten and false says so.
    bool RenderedImage(RenderTexture& src, RenderTexture& dst) override {
        ++calls;
        if (!material) return false;  // passes the image through
        Graphics::Blit(&src, &dst, material);
        return true;
    }
    Material* material;
    int calls = 0;
};

// Adds what these tests share to the headless 90 by 160 scene. A test builds its objects, calls
// h->Step() to draw a frame and then reads pixels back, from the screen with Pixel or from a
// render texture with At.
class Effects : public GlScene {
protected:
    MeshRenderer* Box(Material* m, Vector3 pos, float scale = 1.f) {
        GameObject* g = h->Create("Box");
        g->transform().SetPosition(pos);
        g->transform().SetLocalScale(Vector3(scale));
        auto* r = g->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Primitive(PrimitiveType::Box);
        r->SetSharedMaterial(m);
        return r;
    }
    // The offset assumes tightly packed rows of four-byte pixels: in a 32-wide image, (16, 16)
    // starts at byte (16 * 32 + 16) * 4 = 2112. GlScene::Pixel counts y from the top instead, so
    // the two are not interchangeable.
    static std::array<int, 4> At(const std::vector<uint8_t>& px, int w, int x, int y) {  // y from the bottom
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // As a fixture member this is built before SetUp has made the window and destroyed after
    // TearDown has closed it.
    Material red{"Unlit"};
    void SetUp() override {
        GlScene::SetUp();
        red.SetColor(Colour::Red());
    }
};

TEST_F(Effects, CameraWithTargetTextureDrawsIntoItNotOnScreen) {
    MakeCamera({0.f, 0.f, 1.f, 1.f});
    RenderTexture rt(32, 32, 24);
    GameObject* g = h->Create("RtCamera");
    auto* cam = g->AddComponent<Camera>();
    cam->targetTexture = &rt;
    cam->backgroundColor = Colour::Green();
    cam->depth = -1;
    Box(&red, {0.f, 0.f, 5.f});
    h->Step();
    auto px = rt.ReadPixels();
    EXPECT_TRUE(Near(At(px, 32, 16, 16), 255, 0, 0));
    EXPECT_TRUE(Near(At(px, 32, 0, 0), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(0, 0), 0, 0, 255));  // the screen camera cleared its own way

    // On request only, when disabled.
    cam->SetEnabled(false);
    // The colour changes before the step so that any redraw would show. Still green means the
    // disabled camera was skipped; yellow after Render() means the direct call drew it.
    cam->backgroundColor = Colour::Yellow();
    h->Step();
    EXPECT_TRUE(Near(At(rt.ReadPixels(), 32, 0, 0), 0, 255, 0));
    cam->Render();
    EXPECT_TRUE(Near(At(rt.ReadPixels(), 32, 0, 0), 255, 255, 0));
}

TEST_F(Effects, RenderedImageHooksChainInComponentOrder) {
    Camera* cam = MakeCamera({0.f, 0.f, 0.f, 1.f});
    Box(&red, {0.f, 0.f, 5.f});
    Material addBlue("PostProcess_Color");
    addBlue.SetColor("_Additive", Colour::Blue());
    Material halve("PostProcess_Color");
    halve.SetColor("_Tint", Colour(0.5f, 0.5f, 0.5f, 1.f));
    // The order shows in the blue channel. Adding blue first makes the red box (255, 0, 255), and
    // halving gives (128, 0, 128); halving first would leave blue at 255. The pass-through sits in
    // between, so the last effect must still receive the first one's result.
    auto* first = cam->gameObject()->AddComponent<TestEffect>(&addBlue);
    auto* passThrough = cam->gameObject()->AddComponent<TestEffect>();
    cam->gameObject()->AddComponent<TestEffect>(&halve);
    h->Step();
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(passThrough->calls, 1);
    // (red + blue) / 2, and the black background + blue then halved.
    EXPECT_TRUE(Near(Pixel(45, 80), 128, 0, 128, 4));
    EXPECT_TRUE(Near(Pixel(0, 0), 0, 0, 128, 4));
}

// A camera's followers and listeners are not effects: the frame is drawn
// straight to the screen, with no copy through a temporary image.
TEST_F(Effects, OnlyComponentsWithTheRenderedImageHookAreEffects) {
    struct Follower : Component {
        void LateTick() override {}
    };
    Camera* cam = MakeCamera({0.f, 0.f, 0.f, 1.f});
    Box(&red, {0.f, 0.f, 5.f});
    h->Step();
    // The draw count without effects is the baseline: a needless copy through a temporary image
    // would raise it.
    const int plain = renderer().Stats().drawCalls;
    cam->gameObject()->AddComponent<Follower>();
    h->Step();
    EXPECT_EQ(renderer().Stats().drawCalls, plain);
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 0, 0));

    Material copy("Hidden/Blit");
    auto* effect = cam->gameObject()->AddComponent<TestEffect>(&copy);
    h->Step();
    EXPECT_EQ(effect->calls, 1);
    EXPECT_GT(renderer().Stats().drawCalls, plain);
    // Disabling must both stop the hook, so calls stays at 1, and bring the draw count back to the
    // baseline.
    effect->SetEnabled(false);
    h->Step();
    EXPECT_EQ(effect->calls, 1);
    EXPECT_EQ(renderer().Stats().drawCalls, plain);
}

TEST_F(Effects, ReplacementShaderDrawsOnlyTaggedObjectsIntoASingleChannelMask) {
    MakeCamera();
    Material tagged("Lit"), plain("Lit");
    tagged.tag = "Mask";
    Box(&tagged, {-1.f, 0.f, 5.f}, 0.8f);
    Box(&plain, {1.f, 0.f, 5.f}, 0.8f);
    // The mask has the size of the screen, so the offset of 28 pixels for one unit at depth 5
    // holds here too.
    RenderTexture mask(90, 160, 0, RenderTextureFormat::R8);
    mask.filterMode = FilterMode::Point;
    GameObject* g = h->Create("MaskCamera");
    auto* cam = g->AddComponent<Camera>();
    cam->targetTexture = &mask;
    cam->backgroundColor = Colour::Clear();
    // Disabled, so that Step does not draw this camera with the ordinary shaders; the mask is
    // filled by the RenderWithShader call alone.
    cam->SetEnabled(false);
    h->Step();
    cam->RenderWithShader("PostProcessMask", "Mask");
    auto px = mask.ReadPixels();
    EXPECT_EQ(At(px, 90, 45 - 28, 80)[0], 255);  // tagged box
    EXPECT_EQ(At(px, 90, 45 + 28, 80)[0], 0);    // skipped
    EXPECT_EQ(At(px, 90, 45 - 28, 80)[1], 0);    // one channel only
}

TEST_F(Effects, DepthTextureLetsEffectsSeeDistance) {
    Camera* cam = MakeCamera({0.f, 0.f, 0.f, 1.f});
    // A close far plane keeps the boxes well apart in grey: their front faces, at 2.5 and 13.5,
    // lie at about 0.13 and 0.68 of the way to 20.
    cam->farClipPlane = 20.f;
    cam->depthTextureMode = DepthTextureMode::Depth;
    Box(&red, {-0.7f, 0.f, 3.f});
    Box(&red, {0.7f, 0.f, 15.f}, 3.f);
    Material depth("PostProcces_DepthColor");  // black near, white far
    cam->gameObject()->AddComponent<TestEffect>(&depth);
    h->Step();
    // The near box ends about 11 pixels left of the centre and the far one reaches about 22 to the
    // right, so these two samples cannot land on the wrong box. Only the order of the greys is
    // checked, not the curve between them.
    int nearGrey = Pixel(45 - 25, 80)[0];
    int farGrey = Pixel(45 + 10, 80)[0];
    int sky = Pixel(2, 2)[0];
    EXPECT_LT(nearGrey, farGrey);
    EXPECT_LT(farGrey, sky);
    EXPECT_GT(sky, 250);
}

TEST_F(Effects, SobelOutlineDrawsEdgesOnlyWhereTheMaskAllows) {
    Camera* cam = MakeCamera({1.f, 1.f, 1.f, 1.f});
    cam->depthTextureMode = DepthTextureMode::DepthNormals;
    // White on a white background: the box cannot be told from the sky by colour, so any red in
    // the row must come from the outline effect.
    Material white("Unlit");
    Box(&white, {0.f, 0.f, 5.f}, 1.5f);
    Material sobel("SobelOutline");
    sobel.SetColor("_Color", Colour::Red());
    cam->gameObject()->AddComponent<TestEffect>(&sobel);
    // Counts the nearly pure red pixels of one screen row. The wide tolerance of 40 also accepts
    // outline pixels that are slightly mixed with white.
    auto redInRow = [&](int y) {
        int n = 0;
        for (int x = 0; x < 90; ++x)
            if (Near(Pixel(x, y), 255, 0, 0, 40)) ++n;
        return n;
    };
    h->Step();
    EXPECT_GT(redInRow(80), 0);                       // the box's sides
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 255, 255));  // flat inside: no edge

    // A mask that was never drawn into (made on first use, cleared to nothing).
    RenderTexture emptyMask(128, 128, 8, RenderTextureFormat::R8);
    sobel.SetTexture("_Mask", &emptyMask);
    h->Step();
    EXPECT_EQ(redInRow(80), 0);
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 255, 255));  // and the image still reached the screen
}

TEST_F(Effects, BlurSoftensAHardEdge) {
    Camera* cam = MakeCamera({0.f, 0.f, 0.f, 1.f});
    Box(&red, {0.f, 0.f, 5.f});
    Material blur("PostProcces_Blur");
    blur.SetFloat("_BlurWidth", 2.f);
    h->Step();
    int sharp = 0;
    // Counts pixels that are neither black nor full red. The row crosses the box's left and right
    // edges, and a hard edge leaves at most one such pixel on each, hence the limit of 2; the blur
    // must give at least 6.
    for (int x = 0; x < 90; ++x) sharp += Pixel(x, 80)[0] > 10 && Pixel(x, 80)[0] < 245;
    cam->gameObject()->AddComponent<TestEffect>(&blur);
    h->Step();
    int soft = 0;
    for (int x = 0; x < 90; ++x) soft += Pixel(x, 80)[0] > 10 && Pixel(x, 80)[0] < 245;
    EXPECT_LE(sharp, 2);
    EXPECT_GE(soft, 6);
}

TEST_F(Effects, DrawMeshLastsOneFrameAndOverlaysDrawInScreenPixels) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    Graphics::DrawMesh(Mesh::Primitive(PrimitiveType::Box), glm::translate(Matrix4(1.f), Vector3(0, 0, 5)),
                       &red);
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 0, 0));
    // Nothing is queued for this second frame, so black shows that the mesh was dropped after the
    // first.
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 0, 0, 0));

    // A 20-pixel green square whose centre is 10 pixels in from the bottom-left.
    Material green("Unlit");
    green.SetColor(Colour::Green());
    // The callback holds `green` by reference and runs on every frame until it is removed, so
    // RemoveOverlay has to come before the end of the test, where the material dies.
    int id = renderer().AddOverlay([&] {
        // The scale applies to the quad first and the move second. The other way round the offset
        // would be scaled as well, and the centre would land at (200, 200).
        Matrix4 m =
            glm::scale(glm::translate(Matrix4(1.f), Vector3(10.f, 10.f, 0.f)), Vector3(20.f, 20.f, 1.f));
        Graphics::DrawMeshNow(Mesh::Primitive(PrimitiveType::Quad), m, &green, Graphics::ScreenProjection());
    });
    h->Step();
    // The overlay measures from the bottom and Pixel from the top, hence 160 - 5. The square
    // covers 0 to 20 on both axes, so 5 is inside it and 30 is outside.
    EXPECT_TRUE(Near(Pixel(5, 160 - 5), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(30, 160 - 30), 0, 0, 0));
    renderer().RemoveOverlay(id);
    h->Step();
    EXPECT_TRUE(Near(Pixel(5, 160 - 5), 0, 0, 0));
}

TEST_F(Effects, UnknownShaderDrawsMagentaWithOneError) {
    LogCapture log;
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    Material broken("Missing/Shader");
    Box(&broken, {0.f, 0.f, 5.f});
    // Two frames, so that an error repeated on every draw would be counted twice.
    h->Step(2);
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 0, 255));
    EXPECT_EQ(log.Count("Missing/Shader"), 1);
}

TEST_F(Effects, SpritesShowTheirRectOfTheTexture) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    // Left half red, right half blue; the sprite is the right half.
    Texture2D tex(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    tex.filterMode = FilterMode::Point;
    Sprite sprite(&tex, {1.f, 0.f, 1.f, 1.f}, {0.5f, 0.5f}, 1.f);  // one pixel = one unit
    GameObject* g = h->Create("Sprite");
    g->transform().SetPosition({0.f, 0.f, 3.f});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->sprite = &sprite;
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 0, 0, 255));
    sr->colour = Colour(1.f, 1.f, 1.f, 0.5f);
    h->Step();
    // Half-transparent blue over black gives 255 * 0.5, about 128.
    EXPECT_TRUE(Near(Pixel(45, 80), 0, 0, 128, 3));

    // Sliced sprites take their extent from `size`; the bounds must be 2 by 0.5 and no longer the
    // 1 by 1 units of the sprite's rect.
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {2.f, 0.5f};
    Bounds b = sr->Bounds();
    EXPECT_NEAR(b.Size().x, 2.f, 1e-4f);
    EXPECT_NEAR(b.Size().y, 0.5f, 1e-4f);
}

TEST_F(Effects, FillRevealsAlongItsAxisAndCoverPaintsOver) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    Material fill("Fill");
    fill.SetColor(Colour::Green());
    fill.SetFloat("_Fill", 0.5f);
    Box(&fill, {0.f, 0.f, 5.f}, 2.f);
    h->Step();
    // With no axis set the fill grows from the left. The box reaches about 34 pixels either side
    // of the centre, so both samples are on it and black means cut away, not missed.
    EXPECT_TRUE(Near(Pixel(45 - 10, 80), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(45 + 10, 80), 0, 0, 0));
    fill.SetVector("_FillAxis", {0.f, -1.f, 0.f, 0.f});  // from the top down
    h->Step();
    // Both samples use the right-hand column, which was empty under the old axis; green in its
    // upper half shows that the direction really changed.
    EXPECT_TRUE(Near(Pixel(45 + 10, 80 - 10), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(45 + 10, 80 + 10), 0, 0, 0));

    Material cover("Cover");
    cover.SetColor("_Cover", Colour::Blue());
    // Its front face is at 2.75 and the filled box's at 4, so the cover is the nearer surface at
    // the centre.
    Box(&cover, {0.f, 0.f, 3.f}, 0.5f);
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 0, 0, 255));
}

TEST_F(Effects, GlowLineLeavesTheObjectAloneUntilASweepGivesItARectangle) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    Material glow("GlowLine");
    MeshRenderer* r = Box(&red, {0.f, 0.f, 5.f});
    // Both materials draw the same box, and the glow must add nothing yet: the red has to come
    // through unchanged.
    r->SetSharedMaterials({&red, &glow});
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 0, 0));
    // With a rectangle and a white texture the glow covers the red, so green and blue jump from 0
    // to 255 at the centre.
    glow.SetVector("_ScreenBound", {0.f, 1.f, 0.f, 1.f});
    glow.SetTexture("_GlowTex", Texture2D::White());
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(2, 2), 0, 0, 0));  // only over the object
}

TEST_F(Effects, CamerasDrawInDepthOrderAndDepthOnlyClearsKeepWhatIsBelow) {
    Camera* under = MakeCamera({0.f, 0.f, 1.f, 1.f});
    // Each camera sees one layer only: bit 0 for this one, bit 5 for the upper one. The red box
    // stays on layer 0, so it can reach the screen only through the lower camera.
    under->cullingMask = 1u << 0;
    GameObject* g = h->Create("Overlay camera");
    auto* over = g->AddComponent<Camera>();
    // Clearing depth alone leaves the lower camera's colours in place. A colour clear here would
    // wipe out both the red box and the blue background.
    over->clearFlags = CameraClearFlags::Depth;
    over->cullingMask = 1u << 5;
    over->depth = 1;
    under->depth = 0;
    Box(&red, {-1.f, 0.f, 5.f}, 0.8f);
    Material green("Unlit");
    green.SetColor(Colour::Green());
    Box(&green, {1.f, 0.f, 5.f}, 0.8f)->gameObject()->SetLayer(5);
    h->Step();
    EXPECT_TRUE(Near(Pixel(45 - 28, 80), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(45 + 28, 80), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(2, 2), 0, 0, 255));
    EXPECT_EQ(renderer().Stats().cameras, 2);

    // Through a screen effect the upper camera must still keep the picture beneath.
    Material copy("Hidden/Blit");
    // With an effect the upper camera's image goes through a render texture and comes back as a
    // full copy, which would cover the red box if the lower picture were not carried along.
    over->gameObject()->AddComponent<TestEffect>(&copy);
    h->Step();
    EXPECT_TRUE(Near(Pixel(45 - 28, 80), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(45 + 28, 80), 0, 255, 0));
}

TEST_F(Effects, DebugLinesOfTheFrameAreDrawnThroughTheMainCamera) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    DebugDraw::Line({-5.f, 0.f, 5.f}, {5.f, 0.f, 5.f}, Colour::Cyan());
    h->Step();
    int cyan = 0;
    // The line projects onto the boundary between rows 79 and 80, so a few rows are searched
    // instead of relying on how it is rasterised.
    for (int y = 78; y <= 82; ++y) cyan += Near(Pixel(20, y), 0, 255, 255);
    EXPECT_GE(cyan, 1);
    h->Step();  // taken, so gone next frame
    for (int y = 78; y <= 82; ++y) EXPECT_TRUE(Near(Pixel(20, y), 0, 0, 0));
}

TEST_F(Effects, HeadlessResizeChangesTheScreen) {
    MakeCamera();
    window->Resize(64, 48);
    EXPECT_EQ(Screen::Width(), 64);
    // Screen size and aspect must follow at once, before any frame is drawn; the pixels read back
    // follow after the next step.
    EXPECT_EQ(Camera::Main()->Aspect(), 64.f / 48.f);
    h->Step();
    std::vector<uint8_t> px;
    int w = 0, hh = 0;
    ASSERT_TRUE(renderer().ReadScreen(px, w, hh));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(hh, 48);
}

}  // namespace
}  // namespace engine::test
