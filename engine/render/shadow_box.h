#pragma once
// The directional light's orthographic box for one camera: fitted to the
// part of the camera's view (up to a shadow distance) that holds the scene,
// with a fixed texel size so that shadows keep their sharpness, and snapped
// to whole texels so that they do not shimmer as the camera moves.
#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace engine {

class ShadowBox {
public:
    // World units per shadow-map texel, and the depth range the casters
    // are drawn over (the shaders' depth bias is a share of it).
    static constexpr float kTexel = 80.f / 1024.f;
    static constexpr float kDepthRange = 80.f;
    static constexpr int kMinMap = 64;
    static constexpr int kMaxMap = 2048;

    // `viewProjection` is the camera's, with its far plane at the shadow
    // distance; `scene` holds every shadow caster and receiver it sees.
    static ShadowBox Fit(const Matrix4& viewProjection, const Bounds& scene, const Vector3& lightDirection);

    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    // The map's size in texels; each is a power of two.
    int mapWidth = kMinMap;
    int mapHeight = kMinMap;
    // Light-space rectangle covered (x and y of the light's view).
    Vector2 min{0.f}, max{0.f};
    // False when the view and the scene do not meet: nothing to shadow.
    bool covers = false;

    Matrix4 ViewProjection() const { return projection * view; }
};

}  // namespace engine
