/*
 * Checks where canvas layout puts elements, in parent rects, canvas units and screen pixels, over
 * several screen sizes and scale factors. The tests build a small tree through the shared UI
 * fixture, run a pass with ui().UpdateLayout() and compare the outcome with positions worked out
 * by hand. Changes to rect fields or to the screen size are read after another pass, while a
 * Transform's scale and rotation are expected in world positions at once. Broken sizes and nested
 * group alpha come last.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One screen and the scale it should give against a 1080 x 1920 layout. A match of 0 goes by width
// (540 / 1080 = 0.5), 1 goes by height (1080 / 1920), and values between blend the two ratios in
// log space.
struct ScreenCase {
    int width, height;
    float match;
    float scale;  // expected scale factor
};

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScaling, AnchorsLandWhereTheScaledLayoutSays) {
    const ScreenCase c = GetParam();
    MakeCanvas(c.width, c.height);
    canvas->matchWidthOrHeight = c.match;
    // Top-right corner badge, a centred panel and a stretched strip with margins.
    RectTransform* badge = Element("Badge", {200, 100}, {1, 1}, {-20, -30});
    // With pivot and anchor both at the top right, the offset is a plain margin. The opposite
    // corner then lies 20 + 200 = 220 units left of the screen corner and 30 + 100 = 130 units
    // below it.
    badge->pivot = {1, 1};
    RectTransform* panel = Element("Panel", {400, 300}, {0.5f, 0.5f}, {50, -80});
    RectTransform* strip = Element("Strip", {-40, 120}, {0, 0}, {0, 0});
    // Anchors 0 to 1 on x make the size relative: the width is the canvas width less 40, which
    // leaves 20 units free at each side. On y the anchors coincide, so 120 is the height itself.
    strip->anchorMax = {1, 0};
    strip->pivot = {0.5f, 0};
    ui().UpdateLayout();

    const float s = c.scale;
    const float W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    EXPECT_NEAR(canvas->ScaleFactor(), s, kEps);
    // Size is in canvas units, not pixels: 1920 x 1080 at match 0 gives 1080 x 607.5.
    EXPECT_NEAR(canvas->Size().x, W / s, 0.01f);
    EXPECT_NEAR(canvas->Size().y, H / s, 0.01f);
    ExpectNear(canvas->WorldPosition(), {W / 2, H / 2, 0});
    ExpectNear(canvas->WorldScale(), Vector3(s));

    // World positions are screen pixels.
    ExpectNear(badge->WorldPosition(), {W - 20 * s, H - 30 * s, 0}, 0.01f);
    // Corner 0 is the bottom left and corner 2 the top right.
    const auto corners = badge->WorldCorners();
    ExpectNear(corners[0], {W - 220 * s, H - 130 * s, 0}, 0.01f);
    ExpectNear(corners[2], {W - 20 * s, H - 30 * s, 0}, 0.01f);
    ExpectNear(panel->WorldPosition(), {W / 2 + 50 * s, H / 2 - 80 * s, 0}, 0.01f);
    EXPECT_NEAR(strip->Size().x, W / s - 40, 0.01f);
    ExpectNear(strip->WorldCorners()[0], {20 * s, 0, 0}, 0.01f);
    ExpectNear(strip->WorldCorners()[2], {W - 20 * s, 120 * s, 0}, 0.01f);
    ExpectNear(badge->WorldScale(), Vector3(s));

    // Game code turns an element's world position into canvas-local coordinates and back.
    const Vector3 local = canvas->WorldToCanvas(panel->WorldPosition());
    ExpectNear(local, {50, -80, 0}, 0.01f);
    const Vector2 screen = canvas->CanvasToScreen({50, -80});
    EXPECT_NEAR(screen.x, panel->WorldPosition().x, 0.01f);
    const Vector2 back = canvas->ScreenToCanvas(screen);
    EXPECT_NEAR(back.x, 50, kEps);
    EXPECT_NEAR(back.y, -80, kEps);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{540, 960, 0.f, 0.5f}, ScreenCase{1080, 1920, 0.f, 1.f},
                                           ScreenCase{1920, 1080, 0.f, 1920.f / 1080.f},
                                           ScreenCase{1920, 1080, 1.f, 1080.f / 1920.f},
                                           // Half way in log space: sqrt(16/9 * 9/16) = 1.
                                           ScreenCase{1920, 1080, 0.5f, 1.f}));

TEST_F(UiFixture, ScreenSizeChangeMovesElementsOnTheNextPass) {
    MakeCanvas(1080, 1920);
    RectTransform* corner = Element("Corner", {100, 100}, {0, 1}, {60, -60});
    ui().UpdateLayout();
    ExpectNear(corner->WorldPosition(), {60, 1860, 0});
    SetScreen(540, 960);
    ui().UpdateLayout();
    // The scale falls from 1 to 0.5, so the 60-unit offsets shrink to 30 px: y is 960 - 30 = 930.
    ExpectNear(corner->WorldPosition(), {30, 930, 0});
}

TEST_F(UiFixture, ChildRectsFollowTheirParentsPivotAndSize) {
    MakeCanvas(540, 960);
    RectTransform* panel = Element("Panel", {400, 200}, {0.5f, 0.5f}, {100, 0});
    panel->pivot = {0, 0};  // the panel's bottom-left sits 100 right of the centre
    RectTransform* fill = Element("Fill", {-20, -20}, {0, 0}, {0, 0}, panel->gameObject());
    fill->anchorMax = {1, 1};
    RectTransform* dot = Element("Dot", {10, 10}, {1, 0.5f}, {0, 0}, panel->gameObject());
    ui().UpdateLayout();

    // Measured from the panel's bottom-left corner: stretched anchors and a size of -20 leave a
    // margin of 10 on each side, so 400 x 200 becomes 380 x 180.
    EXPECT_EQ(InParent(*fill), (Rect{10, 10, 380, 180}));
    // The anchor is the middle of the right edge, (400, 100); half the dot's size comes off for
    // its corner.
    EXPECT_EQ(InParent(*dot), (Rect{395, 95, 10, 10}));
    // Screen: centre (270, 480) + 100 canvas units at scale 0.5.
    ExpectNear(panel->WorldCorners()[0], {320, 480, 0});
    ExpectNear(dot->WorldPosition(), {320 + 200, 480 + 50, 0});

    // Scale and rotation come from the Transform.
    panel->transform().SetLocalScale({2, 2, 1});
    // No layout pass runs between here and the end of the test, so world positions must follow the
    // Transform by themselves.
    ExpectNear(dot->WorldPosition(), {320 + 400, 480 + 100, 0});
    EXPECT_NEAR(dot->WorldScale().x, 1.f, kEps);  // 0.5 canvas x 2 panel
    panel->transform().SetLocalScale({1, 1, 1});
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about the panel's pivot takes the dot's offset (400, 100) to (-100, 400),
    // which is (-50, 200) px at scale 0.5.
    ExpectNear(dot->WorldPosition(), {320 - 50, 480 + 200, 0});
}

TEST_F(UiFixture, MovingAnElementsTransformBecomesItsAnchoredPosition) {
    MakeCanvas(1080, 1920);
    RectTransform* icon = Element("Icon", {64, 64}, {0.5f, 0.5f}, {0, 0});
    ui().UpdateLayout();
    // Flying icons are moved through their Transform in canvas-local units.
    icon->transform().SetLocalPosition({120, -340, 0});
    ui().UpdateLayout();
    ExpectNear(icon->transform().LocalPosition(), {120, -340, 0});
    // The pass must write the moved position back into the field; otherwise a later pass would
    // return the icon to its old anchored place.
    EXPECT_EQ(icon->anchoredPosition, Vector2(120, -340));
    ExpectNear(icon->WorldPosition(), {540 + 120, 960 - 340, 0});

    // Reparenting with the world position kept does not jump either.
    RectTransform* holder = Element("Holder", {200, 200}, {0, 0}, {150, 150});
    ui().UpdateLayout();
    // Taken after the holder has been laid out, so the comparison covers only the reparenting and
    // the pass that follows it.
    const Vector3 before = icon->WorldPosition();
    icon->transform().SetParent(&holder->transform(), true);
    ui().UpdateLayout();
    ExpectNear(icon->WorldPosition(), before);

    // A later anchored-position change wins over the old Transform value.
    icon->SetAnchoredPosition({5, 5});
    ui().UpdateLayout();
    // The icon is anchored to the holder's centre, so its local position equals the anchored one.
    ExpectNear(icon->transform().LocalPosition(), {5, 5, 0});
}

TEST_F(UiFixture, BadSizesGiveZeroRectsWithOneErrorAndNoHits) {
    MakeCanvas(540, 960);
    LogCapture log;
    Image* bad = ImageAt("Bad", {NAN, 50});
    Image* negative = ImageAt("Negative", {-30, 50});
    Image* flat = ImageAt("Flat", {100, 100});
    flat->transform().SetLocalScale({0, 0, 0});
    ui().UpdateLayout();
    // A second pass over the same bad size must not log again; the count below stays at 1.
    ui().UpdateLayout();
    // A NaN on one axis zeroes both, while a negative size zeroes only its own axis.
    EXPECT_EQ(bad->rectTransform()->Rect().Size(), Vector2(0.f));
    EXPECT_EQ(negative->rectTransform()->Rect().Size(), Vector2(0, 50));
    EXPECT_EQ(log.Count("is not a number"), 1);
    UIMesh mesh;
    bad->BuildMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    // This is the middle of the screen. The zero-scaled image has a valid 100 x 100 rect, yet must
    // not catch the pointer either.
    EXPECT_FALSE(ui().IsPointerOver({270, 480}));

    // A zero screen size falls back to scale 1 with one error.
    canvas->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->ScaleFactor(), 1.f);
    EXPECT_EQ(canvas->ScaleFactor(), 1.f);
    EXPECT_EQ(log.Count("is not positive"), 1);
}

TEST_F(UiFixture, CanvasGroupAlphaMultipliesDownTheTree) {
    MakeCanvas(540, 960);
    RectTransform* outer = Element("Outer", {400, 400});
    RectTransform* inner = Element("Inner", {200, 200}, {0.5f, 0.5f}, {0, 0}, outer->gameObject());
    Image* img = ImageAt("Img", {100, 100}, {0.5f, 0.5f}, {0, 0}, inner->gameObject());
    img->color = Colour(1, 0, 0, 0.8f);
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* g2 = inner->gameObject()->AddComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    // 0.8 x 0.5 x 0.5 = 0.2: the image's own alpha times that of both groups above it.
    EXPECT_NEAR(img->EffectiveColour().a, 0.2f, 1e-5f);
    UIMesh mesh;
    img->BuildMesh(mesh);
    ASSERT_FALSE(mesh.vertices.empty());
    for (const UIVertex& v : mesh.vertices) EXPECT_NEAR(v.colour.a, 0.2f, 1e-5f);

    g2->ignoreParentGroups = true;
    // The outer group drops out: 0.8 x 0.5 from the inner one.
    EXPECT_NEAR(img->EffectiveColour().a, 0.4f, 1e-5f);
    g2->SetEnabled(false);  // a disabled group does nothing
    // The same number by another route: with the inner group off, its ignore flag goes too, and
    // the outer group's 0.5 applies again.
    EXPECT_NEAR(img->EffectiveColour().a, 0.4f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
