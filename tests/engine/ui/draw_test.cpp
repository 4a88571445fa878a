// Headless screenshots of canvases: a real GL context on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"
#include "engine/ui/world_label.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

// 180 x 320 pixels: the 1080 x 1920 layout at scale 1/6.
class CanvasScreenshot : public ::testing::Test {
protected:
    // Pixel positions in these tests are canvas units divided by 6, so changing this size means
    // working all of them out again.
    static constexpr int kW = 180, kH = 320;

    // The video driver must be chosen before the window is made. FAIL is fatal here, so without a
    // GL context the test body is skipped and the failure carries the reason.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.headless = true;
        o.width = kW;
        o.height = kH;
        try {
            window = std::make_unique<Window>(o);
        } catch (const std::exception& e) {
            FAIL() << "no headless GL context: " << e.what();
        }
        h->Rt().Module<Renderer>().AttachWindow(window.get());
        ui = &h->Rt().Module<UISystem>();
    }
    // Done by hand because members are destroyed in reverse order of declaration, which would take
    // the window first. After a failed SetUp the window pointer is null and resetting it does
    // nothing.
    void TearDown() override {
        h.reset();  // the scene goes before the window
        window.reset();
    }

    // Sizes and offsets are in canvas units. Where the anchors differ on an axis, the size is
    // added to the span between them, so a size of 0 fills the parent on that axis.
    RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 pivot, Vector2 pos, Vector2 size) {
        auto* rt = h->Create(name, parent)->AddComponent<RectTransform>();
        rt->SetPivot(pivot);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    // RGBA of a pixel counted from the top-left.
    std::array<int, 4> Pixel(int x, int y) {
        // A position outside the screenshot gives -1 in each channel instead of reading past the
        // buffer.
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
        // Rows are stored from the top, four bytes to a pixel: (3, 3) in a 180-wide image starts
        // at byte (3 * 180 + 3) * 4 = 2172.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Steps one frame, so layout, input and drawing are up to date, then reads that frame back
    // into pixels. It returns void because the ASSERT macros need that. Call it again after any
    // change; Pixel only sees the last frame read.
    void Shoot() {
        h->Step();
        ASSERT_TRUE(h->Rt().Module<Renderer>().ReadScreen(pixels, width, height));
        ASSERT_EQ(width, kW);
        ASSERT_EQ(height, kH);
    }
    // Compares colour only and ignores alpha. The tolerance takes up rounding and slight blending.
    static bool Near(const std::array<int, 4>& px, int r, int g, int b, int tol = 6) {
        return std::abs(px[0] - r) <= tol && std::abs(px[1] - g) <= tol && std::abs(px[2] - b) <= tol;
    }
    // Picks out white ink: pure red, green and blue each have two low channels and fail.
    static bool Bright(const std::array<int, 4>& px) { return px[0] > 200 && px[1] > 200 && px[2] > 200; }

    // Made with the fixture, so it already exists when SetUp attaches the window to its renderer.
    std::unique_ptr<Harness> h = std::make_unique<Harness>();
    std::unique_ptr<Window> window;
    UISystem* ui = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(CanvasScreenshot, PanelTextRadialFillAndButtonSitWhereTheirAnchorsSay) {
    GameObject* canvasObject = h->Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* root = &canvasObject->transform();

    // A blue panel across the top, 480 units (80 px) tall, with "88" in the middle.
    RectTransform* panel = Element("Panel", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 480});
    panel->gameObject()->AddComponent<Image>()->color = Colour::Blue();
    // Stretched over the whole panel with no margin, so the centre of the text should be the
    // centre of the panel, x = 90.
    RectTransform* label =
        Element("Label", &panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "88";
    text->fontSize = 240;  // 40 px

    // A red radial image, half filled clockwise from the bottom: the left half.
    RectTransform* dial = Element("Dial", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto* fill = dial->gameObject()->AddComponent<Image>();
    fill->color = Colour::Red();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillAmount = 0.5f;

    // A green button at the bottom centre, 20 px up: pixels x 45..135, y 20..60 from the bottom.
    RectTransform* play = Element("Play", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 120}, {540, 240});
    play->gameObject()->AddComponent<Image>()->color = Colour::Green();
    auto* button = play->gameObject()->AddComponent<Button>();

    Shoot();
    // Panel: the top 80 rows.
    EXPECT_TRUE(Near(Pixel(3, 3), 0, 0, 255));
    EXPECT_TRUE(Near(Pixel(176, 76), 0, 0, 255));
    // Four rows below the panel's edge, still above the dial, which starts at row 110.
    EXPECT_TRUE(Near(Pixel(90, 84), 0, 0, 0));
    // Text: white ink inside the panel, centred on it.
    int ink = 0, minX = kW, maxX = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Bright(Pixel(x, y))) {
                ++ink;
                EXPECT_LT(y, 80) << x << "," << y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(ink, 100);
    EXPECT_NEAR((minX + maxX) / 2.f, 90.f, 2.f);
    // The widest extent of the laid-out glyph boxes, in canvas units, to compare with the ink
    // actually drawn.
    float inkLo = 1e9f, inkHi = -1e9f;
    for (const GlyphPlacement& g : text->Layout().glyphs) {
        inkLo = std::min(inkLo, g.box.x);
        inkHi = std::max(inkHi, g.box.x + g.box.width);
    }
    // Both end columns hold ink, hence the + 1. Dividing by 6 turns canvas units into pixels.
    EXPECT_NEAR(static_cast<float>(maxX - minX + 1), (inkHi - inkLo) / 6.f, 2.f);
    // Dial: centre (90, 160), radius 50 px; left half red.
    EXPECT_TRUE(Near(Pixel(60, 160), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(60, 130), 255, 0, 0));
    // Samples above and below the centre line tell a left half from a top or bottom half, which
    // would leave one of them black.
    EXPECT_TRUE(Near(Pixel(60, 190), 255, 0, 0));
    EXPECT_TRUE(Near(Pixel(120, 130), 0, 0, 0));
    EXPECT_TRUE(Near(Pixel(120, 190), 0, 0, 0));
    // The dial is 100 px wide and starts at x = 40, so this point lies outside it.
    EXPECT_TRUE(Near(Pixel(30, 160), 0, 0, 0));
    // Button: rows 260..300 from the top.
    EXPECT_TRUE(Near(Pixel(50, 280), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(130, 265), 0, 255, 0));
    EXPECT_TRUE(Near(Pixel(40, 280), 0, 0, 0));
    // The button ends at row 300, leaving the 20 px gap below it black.
    EXPECT_TRUE(Near(Pixel(90, 305), 0, 0, 0));

    // Held down, the button shows its pressed tint.
    Input::Current().InjectPointer(PointerAction::Down, 90, 40);
    // The injected y counts from the bottom, unlike Pixel: 40 up is row 280, the middle of the
    // button. The press is handled within this frame, so the tint shows in the same shot.
    Shoot();
    ASSERT_TRUE(button->IsPressed());
    // When the variable names a folder, the pressed frame is also saved there for a look by eye.
    if (const char* dir = std::getenv("CARRYALL_UI_SHOTS"))
        h->Rt().Module<Renderer>().Screenshot(std::string(dir) + "/canvas.png");
    // The tint multiplies the image's green: 199 / 255 is about 0.78.
    EXPECT_TRUE(Near(Pixel(90, 280), 0, 199, 0));
}

TEST_F(CanvasScreenshot, CanvasGroupAlphaFadesTheDrawing) {
    GameObject* canvasObject = h->Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectTransform* panel =
        Element("Panel", &canvasObject->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->gameObject()->AddComponent<Image>()->color = Colour::White();
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Shoot();
    // Half of white over the black background: 255 x 0.5 = 127.5, rounded to 128.
    EXPECT_TRUE(Near(Pixel(90, 160), 128, 128, 128, 3));
}

TEST_F(CanvasScreenshot, TextOutlineDrawsAroundTheGlyphs) {
    GameObject* canvasObject = h->Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectTransform* label =
        Element("Label", &canvasObject->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "1";
    text->fontSize = 600;  // 100 px
    text->outlineColor = Colour::Red();
    // Counts over the whole frame. Red gets a tolerance of 40 instead of 6, so outline pixels that
    // blend slightly at the edges count too.
    auto count = [&](bool red) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += red ? Near(Pixel(x, y), 255, 0, 0, 40) : Bright(Pixel(x, y));
        return n;
    };
    Shoot();
    const int white = count(false);
    EXPECT_GT(white, 200);
    // An outline colour alone draws nothing while the width is still at its default.
    EXPECT_EQ(count(true), 0);
    text->outlineWidth = 24;  // 4 px
    Shoot();
    EXPECT_GT(count(true), 100);
    // The outline may cover some edge pixels of the fill, so only half of the earlier white count
    // is required.
    EXPECT_GT(count(false), white / 2);  // the fill still shows on top
}

TEST_F(CanvasScreenshot, TextThatScalesSmoothlyNeverFillsTheGlyphAtlas) {
    GameObject* canvasObject = h->Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectTransform* label =
        Element("Label", &canvasObject->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->text = "0123456789/";
    text->fontSize = 180;  // 30 px
    LogCapture log;
    // A pop-up's bounce: every frame a slightly different scale.
    for (int frame = 0; frame < 600; ++frame) {
        const float k = 1.f + 4.f * static_cast<float>(frame) / 600.f;  // up to 150 px
        label->transform().SetLocalScale({k, k, 1.f});
        h->Step();
    }
    EXPECT_FALSE(log.Contains("glyph atlas is full"));
}

TEST_F(CanvasScreenshot, WorldLabelsFollowTheMainCamera) {
    GameObject* cam = h->Create("Camera");
    cam->SetTag("MainCamera");
    // The camera stays at its default pose, looking along +z, so z = 10 is in front of it and z =
    // -10 behind.
    cam->AddComponent<Camera>()->backgroundColor = Colour::Black();
    auto* sign = h->Create("Sign")->AddComponent<WorldLabel>();
    sign->text = "8";
    sign->fontSize = 4.f;
    sign->transform().SetPosition({0, 0, 10});
    auto* behind = h->Create("Behind")->AddComponent<WorldLabel>();
    behind->text = "8";
    // Ten times the sign's size at the same distance, so a mirrored copy would be too large to
    // miss.
    behind->fontSize = 40.f;
    behind->transform().SetPosition({0, 0, -10});
    Shoot();
    int ink = 0;
    float cx = 0, cy = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Bright(Pixel(x, y))) {
                ++ink;
                cx += x;
                cy += y;
            }
    // Fatal, because the averages below divide by ink.
    ASSERT_GT(ink, 20);
    // Centred on the projection of the sign: the middle of the screen.
    EXPECT_NEAR(cx / ink, 90.f, 3.f);
    EXPECT_NEAR(cy / ink, 160.f, 4.f);
    // The one behind the camera is not mirrored onto the screen: moving the sign away leaves black.
    sign->gameObject()->SetActive(false);
    Shoot();
    // Every fourth pixel each way is enough for a glyph as large as the one behind the camera.
    for (int y = 0; y < kH; y += 4)
        for (int x = 0; x < kW; x += 4) EXPECT_FALSE(Bright(Pixel(x, y))) << x << "," << y;
}

}  // namespace
}  // namespace engine::test
