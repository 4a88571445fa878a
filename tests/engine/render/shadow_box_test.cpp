// The light's box is pure maths: no GL needed.
#include "engine/render/shadow_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::test {
namespace {

const Vector3 kLight = glm::normalize(Vector3(0.3f, -0.77f, 0.56f));

struct View {
    const char* name;
    Vector3 position;
    float pitch;  // degrees down from the horizon
    bool orthographic;
    float shadowDistance;
};

Matrix4 ViewProjection(const View& v, Vector3 offset = Vector3(0.f)) {
    const Quaternion r = glm::angleAxis(glm::radians(v.pitch), kRight);
    const Vector3 eye = v.position + offset;
    const Matrix4 view = glm::lookAtLH(eye, eye + r * kForward, r * kUp);
    const float aspect = 540.f / 960.f;
    const Matrix4 proj = v.orthographic
                             ? glm::orthoLH_NO(-8.f * aspect, 8.f * aspect, -8.f, 8.f, 0.3f, v.shadowDistance)
                             : glm::perspectiveLH_NO(glm::radians(50.f), aspect, 0.3f, v.shadowDistance);
    return proj * view;
}

// A 24 x 40 m ground, props up to 4 m high.
const Bounds kScene = Bounds::FromMinMax({-12.f, -1.f, -10.f}, {12.f, 4.f, 30.f});

bool InsideNdc(const Matrix4& m, const Vector3& p) {
    const Vector4 c = m * Vector4(p, 1.f);
    const Vector3 n = Vector3(c) / c.w;
    return std::abs(n.x) <= 1.f && std::abs(n.y) <= 1.f && std::abs(n.z) <= 1.f;
}

class ShadowBoxFit : public ::testing::TestWithParam<View> {};

// Every part of the scene that the camera sees within the shadow distance
// lands in the light's box, at the usual texel size.
TEST_P(ShadowBoxFit, HoldsEverythingTheCameraSeesAtTheUsualTexelSize) {
    const Matrix4 camera = ViewProjection(GetParam());
    const ShadowBox box = ShadowBox::Fit(camera, kScene, kLight);
    ASSERT_TRUE(box.covers);
    EXPECT_FLOAT_EQ((box.max.x - box.min.x) / box.mapWidth, ShadowBox::kTexel);
    EXPECT_FLOAT_EQ((box.max.y - box.min.y) / box.mapHeight, ShadowBox::kTexel);
    int seen = 0;
    for (float x = -12.f; x <= 12.f; x += 0.5f)
        for (float z = -10.f; z <= 30.f; z += 0.5f)
            for (float y : {-1.f, 0.f, 4.f}) {
                const Vector3 p(x, y, z);
                if (!InsideNdc(camera, p)) continue;
                ++seen;
                EXPECT_TRUE(InsideNdc(box.ViewProjection(), p)) << p.x << ", " << p.y << ", " << p.z;
            }
    EXPECT_GT(seen, 50);
    // Far less than the whole ground's worth of texels.
    EXPECT_LT(box.mapWidth * box.mapHeight, 1024 * 1024 / 2);
}

INSTANTIATE_TEST_SUITE_P(Views, ShadowBoxFit,
                         ::testing::Values(View{"Portrait", {0.f, 11.f, -8.f}, 52.f, false, 40.f},
                                           View{"TopDown", {0.f, 20.f, 5.f}, 90.f, true, 40.f},
                                           View{"ToTheHorizon", {0.f, 2.f, -9.f}, 5.f, false, 25.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moving the camera moves the box by whole texels only, so shadow edges
// keep their place on the ground instead of shimmering.
TEST(ShadowBox, FollowsTheCameraInWholeTexels) {
    const View v{"Portrait", {0.f, 11.f, -8.f}, 52.f, false, 40.f};
    const ShadowBox start = ShadowBox::Fit(ViewProjection(v), kScene, kLight);
    for (float step : {0.013f, 0.21f, 1.7f}) {
        const ShadowBox moved =
            ShadowBox::Fit(ViewProjection(v, Vector3(step, 0.f, step * 0.6f)), kScene, kLight);
        for (int k = 0; k < 2; ++k) {
            const float texels = (moved.min[k] - start.min[k]) / ShadowBox::kTexel;
            EXPECT_NEAR(texels, std::round(texels), 1e-2f) << "step " << step;
        }
        EXPECT_EQ(moved.view, start.view);
    }
}

TEST(ShadowBox, NothingToShadowWhenTheSceneIsOutOfView) {
    const View v{"Portrait", {0.f, 11.f, -8.f}, 52.f, false, 40.f};
    const Bounds behind = Bounds::FromCentreSize({0.f, 0.f, -60.f}, {4.f, 1.f, 4.f});
    EXPECT_FALSE(ShadowBox::Fit(ViewProjection(v), behind, kLight).covers);
}

// A view wider than the largest map still gets a box that holds it, with
// coarser texels rather than missing shadows.
TEST(ShadowBox, AVeryWideViewCapsTheMapAndWidensTheTexels) {
    const View v{"High", {0.f, 300.f, -200.f}, 45.f, false, 900.f};
    const Bounds world = Bounds::FromMinMax({-500.f, -1.f, -500.f}, {500.f, 1.f, 500.f});
    const ShadowBox box = ShadowBox::Fit(ViewProjection(v), world, kLight);
    ASSERT_TRUE(box.covers);
    EXPECT_EQ(box.mapWidth, ShadowBox::kMaxMap);
    EXPECT_GT((box.max.x - box.min.x) / box.mapWidth, ShadowBox::kTexel);
    EXPECT_TRUE(InsideNdc(box.ViewProjection(), {0.f, 0.f, 100.f}));
}

}  // namespace
}  // namespace engine::test
