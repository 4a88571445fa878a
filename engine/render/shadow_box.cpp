#include "engine/render/shadow_box.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace engine {
namespace {

struct Plane {
    Vector3 n;
    float d;
};

// Inside is where dot(n, p) + d >= 0.
std::array<Plane, 6> Planes(const Matrix4& m) {
    const Vector4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    const std::array<Vector4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) out[i] = {Vector3(p[i]), p[i].w};
    return out;
}

// Clips the segment a..b to [t0, t1]; false when nothing is left.
bool ClipToPlanes(const std::array<Plane, 6>& planes, const Vector3& a, const Vector3& b, float& t0,
                  float& t1) {
    for (const Plane& p : planes) {
        const float da = glm::dot(p.n, a) + p.d, db = glm::dot(p.n, b) + p.d;
        if (da < 0.f && db < 0.f) return false;
        if (da < 0.f) t0 = std::max(t0, da / (da - db));
        if (db < 0.f) t1 = std::min(t1, da / (da - db));
        if (t0 > t1) return false;
    }
    return true;
}

bool ClipToBox(const Bounds& box, const Vector3& a, const Vector3& b, float& t0, float& t1) {
    const Vector3 lo = box.Min(), hi = box.Max(), d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - a[k]) / d[k], tb = (hi[k] - a[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The smallest power of two at least `texels`, within the map limits.
int MapSize(float texels) {
    int size = ShadowBox::kMinMap;
    while (static_cast<float>(size) < texels && size < ShadowBox::kMaxMap) size *= 2;
    return size;
}

// The 12 edges of a box given by its 8 corners (x fastest, then y, then z).
constexpr std::array<std::array<int, 2>, 12> kEdges = {
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

}  // namespace

ShadowBox ShadowBox::Fit(const Matrix4& viewProjection, const Bounds& scene, const Vector3& lightDirection) {
    ShadowBox box;
    const Vector3 dir = glm::length(lightDirection) > 0.f ? glm::normalize(lightDirection) : kDown;
    const Vector3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    // Rotation only: light-space coordinates do not move with the camera,
    // so whole-texel snapping holds from frame to frame.
    box.view = glm::lookAtLH(Vector3(0.f), dir, up);

    // The corners of the view slice.
    std::array<Vector3, 8> frustum;
    const Matrix4 inverse = glm::inverse(viewProjection);
    for (int i = 0; i < 8; ++i) {
        const Vector4 ndc((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f, 1.f);
        const Vector4 w = inverse * ndc;
        frustum[i] = Vector3(w) / w.w;
    }
    const std::array<Vector3, 8> corners = scene.Corners();
    const auto planes = Planes(viewProjection);

    // The bounding box, in light space, of the view slice cut by the scene's
    // box: its corners are on the edges of one clipped by the other.
    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    auto take = [&](const Vector3& p) {
        const Vector3 l = Vector3(box.view * Vector4(p, 1.f));
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    };
    for (const auto& e : kEdges) {
        float t0 = 0.f, t1 = 1.f;
        const Vector3 a = frustum[e[0]], b = frustum[e[1]];
        if (ClipToBox(scene, a, b, t0, t1)) {
            take(a + (b - a) * t0);
            take(a + (b - a) * t1);
        }
        t0 = 0.f, t1 = 1.f;
        const Vector3 c = corners[e[0]], d = corners[e[1]];
        if (ClipToPlanes(planes, c, d, t0, t1)) {
            take(c + (d - c) * t0);
            take(c + (d - c) * t1);
        }
    }
    if (lo.x > hi.x) return box;
    box.covers = true;

    // Whole texels from the light-space origin; the map grows in powers of
    // two, so the texel size does not change (unless the view is wider
    // than the largest map).
    const Vector2 extent = Vector2(hi) - Vector2(lo);
    const Vector2 texel(std::max(kTexel, extent.x / (kMaxMap - 2)),
                        std::max(kTexel, extent.y / (kMaxMap - 2)));
    box.mapWidth = MapSize(extent.x / texel.x + 2.f);
    box.mapHeight = MapSize(extent.y / texel.y + 2.f);
    const Vector2 size = Vector2(box.mapWidth, box.mapHeight) * texel;
    const Vector2 centre = (Vector2(lo) + Vector2(hi)) * 0.5f;
    box.min = glm::floor((centre - size * 0.5f) / texel) * texel;
    box.max = box.min + size;

    // Depth: every caster of the scene, over at least the usual range.
    float zLo = std::numeric_limits<float>::max(), zHi = std::numeric_limits<float>::lowest();
    for (const Vector3& p : corners) {
        const float z = (box.view * Vector4(p, 1.f)).z;
        zLo = std::min(zLo, z);
        zHi = std::max(zHi, z);
    }
    zLo -= 1.f;
    zHi = std::max(zHi + 1.f, zLo + kDepthRange);
    box.projection = glm::orthoLH_NO(box.min.x, box.max.x, box.min.y, box.max.y, zLo, zHi);
    return box;
}

}  // namespace engine
