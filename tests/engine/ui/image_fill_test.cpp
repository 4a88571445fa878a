/*
 * Checks the mesh an Image builds when it is partly filled: which part of the rect stays visible,
 * its area and its texture coordinates. One parameterised test runs linear and radial fills
 * through the same steps, from setting the fields to BuildMesh and a look at each vertex. The
 * other tests cover sprites cut from an atlas and fill amounts that must draw nothing.
 */
#include <cmath>

#include "engine/render/texture.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

struct FillCase {
    const char* name;
    FillMethod method;
    // Its meaning depends on the method. In the cases below, horizontal uses 0 for left and 1 for
    // right, vertical 1 for top, and radial 0 for bottom, 2 for top and 3 for left.
    int origin;
    bool clockwise;
    float amount;
    Rect bounds;  // of the visible vertices, in the 200 x 100 rect centred on the pivot
    float areaFraction;
};

class ImageFill : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, VisibleGeometryCoversTheFilledPart) {
    const FillCase c = GetParam();
    MakeCanvas();
    Image* img = ImageAt("Bar", {200, 100});
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    UIMesh mesh;
    img->BuildMesh(mesh);
    ASSERT_FALSE(mesh.vertices.empty());
    // Starts inside out, so the first vertex sets both corners.
    Vector2 lo(1e9f), hi(-1e9f);
    for (const UIVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        // Texture coordinates follow the position across the whole sprite.
        EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5f);
        // v grows upwards with y: -50 gives 0 and 50 gives 1.
        EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-5f);
    }
    EXPECT_NEAR(lo.x, c.bounds.x, 1e-3f);
    EXPECT_NEAR(lo.y, c.bounds.y, 1e-3f);
    EXPECT_NEAR(hi.x, c.bounds.x + c.bounds.width, 1e-3f);
    EXPECT_NEAR(hi.y, c.bounds.y + c.bounds.height, 1e-3f);
    // Bounds alone can't tell some cases apart: the radial eighth and quarter share a 100 x 50
    // box. The eighth is a triangle of half that box, 2500 of 20000, and the quarter fills it with
    // 5000.
    EXPECT_NEAR(mesh.Area(), c.areaFraction * 200 * 100, 0.5f);
}

// Radial amounts run by the rect's own proportions, not by true angle: in this 2:1 rect an eighth
// still ends exactly at a corner. Seven eighths leave out one such triangle, so their bounds are
// already those of the full image.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{
            "HorizontalHalfFromLeft", FillMethod::Horizontal, 0, true, 0.5f, {-100, -50, 100, 100}, 0.5f},
        FillCase{"HorizontalHalfFromRight", FillMethod::Horizontal, 1, true, 0.5f, {0, -50, 100, 100}, 0.5f},
        FillCase{"VerticalQuarterFromTop", FillMethod::Vertical, 1, true, 0.25f, {-100, 25, 200, 25}, 0.25f},
        // Clockwise from the bottom: the bottom-left quarter.
        FillCase{
            "RadialQuarterFromBottom", FillMethod::Radial360, 0, true, 0.25f, {-100, -50, 100, 50}, 0.25f},
        FillCase{"RadialQuarterFromBottomCounter",
                 FillMethod::Radial360,
                 0,
                 false,
                 0.25f,
                 {0, -50, 100, 50},
                 0.25f},
        FillCase{"RadialQuarterFromTop", FillMethod::Radial360, 2, true, 0.25f, {0, 0, 100, 50}, 0.25f},
        FillCase{"RadialHalf", FillMethod::Radial360, 0, true, 0.5f, {-100, -50, 100, 100}, 0.5f},
        // An eighth ends at the bottom-left corner.
        FillCase{"RadialEighth", FillMethod::Radial360, 0, true, 0.125f, {-100, -50, 100, 50}, 0.125f},
        // Seven eighths from the left end at the bottom-left corner.
        FillCase{"RadialSevenEighthsFromLeft",
                 FillMethod::Radial360,
                 3,
                 true,
                 0.875f,
                 {-100, -50, 200, 100},
                 0.875f},
        FillCase{"Full", FillMethod::Radial360, 0, true, 1.f, {-100, -50, 200, 100}, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, SpriteRectPicksItsPartOfTheAtlas) {
    MakeCanvas();
    Texture2D atlas(256, 128, std::vector<uint8_t>(256 * 128 * 4, 255));
    Sprite icon(&atlas, Rect{64, 0, 64, 64});
    Image* img = ImageAt("Icon", {100, 100});
    img->SetSprite(&icon);
    // The two corners, not corner and size: u runs from 64 / 256 to 128 / 256, v from 0 to 64 /
    // 128.
    EXPECT_EQ(img->UvRect(), Vector4(0.25f, 0.f, 0.5f, 0.5f));
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    UIMesh mesh;
    img->BuildMesh(mesh);
    float maxU = 0.f;
    for (const UIVertex& v : mesh.vertices) maxU = std::max(maxU, v.uv.x);
    // 0.25 + 0.5 x (0.5 - 0.25) = 0.375.
    EXPECT_FLOAT_EQ(maxU, 0.375f);  // half of the sprite, not half of the atlas

    icon.rect = {};  // an empty rect means the whole texture
    // The image reads the sprite through its pointer, so the edit shows without another SetSprite.
    // The sprite and its atlas must therefore outlive their use by the image.
    EXPECT_EQ(img->UvRect(), Vector4(0.f, 0.f, 1.f, 1.f));
}

TEST_F(UiFixture, EmptyOrBrokenFillDrawsNothing) {
    MakeCanvas();
    Image* img = ImageAt("Bar", {200, 100});
    img->type = ImageType::Filled;
    UIMesh mesh;
    // Written straight to the field, these values skip the setter's clamping, so BuildMesh has to
    // cope with them itself.
    for (float amount : {0.f, -1.f, NAN}) {
        img->fillAmount = amount;
        img->BuildMesh(mesh);
        EXPECT_TRUE(mesh.vertices.empty()) << amount;
    }
    img->SetFillAmount(NAN);
    // NaN needs its own rule, since it compares false with both ends of the range; it becomes 0,
    // an empty bar.
    EXPECT_EQ(img->fillAmount, 0.f);
    img->SetFillAmount(3.f);
    EXPECT_EQ(img->fillAmount, 1.f);
}

}  // namespace
}  // namespace engine::test
