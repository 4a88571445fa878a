#pragma once
// Lines and trails drawn as strips of quads that turn to face the camera.
#include <memory>
#include <vector>

#include "engine/core/runtime_only.h"
#include "engine/render/renderers.h"

namespace engine {

class LineRenderer : public RendererBase {
public:
    LineRenderer() = default;

    // Two or more points make a line; fewer draw nothing.
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // else the points are in this object's space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Colour startColor;
    Colour endColor;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(n, 0)), Vector3(0.f)); }
    void SetPosition(int i, const Vector3& p);
    Vector3 GetPosition(int i) const;
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }
    void SetColour(const Colour& c) { startColor = endColor = c; }

    engine::Bounds Bounds() const override;
    void Collect(DrawContext& ctx) override;
    void Created() override;
    void Fields(FieldVisitor& v) override;

private:
    RuntimeOnly<std::unique_ptr<Mesh>> mesh_;
};

// Leaves a fading strip behind its object as it moves. Points are recorded
// after the frame's updates (LateTick), with or without a window.
class TrailRenderer : public RendererBase {
public:
    TrailRenderer() = default;

    float time = 1.f;  // seconds a point lives
    float startWidth = 0.2f;
    float endWidth = 0.f;
    Colour startColor;
    Colour endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear();
    // Recorded points, oldest first: a new one each time the object has moved
    // minVertexDistance from the last (the drawn strip also reaches the object).
    int PositionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const;

    void LateTick() override;
    void Enabled() override;
    engine::Bounds Bounds() const override;
    void Collect(DrawContext& ctx) override;
    void Created() override;
    void Fields(FieldVisitor& v) override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    RuntimeOnly<std::vector<Point>> points_;
    RuntimeOnly<std::unique_ptr<Mesh>> mesh_;
};

namespace detail {
// A camera-facing strip through the points; widths and colours per point.
void BuildStrip(Mesh& mesh, const std::vector<Vector3>& points, const std::vector<float>& widths,
                const std::vector<Colour>& colours, const Vector3& cameraPosition, bool loop);
}  // namespace detail

}  // namespace engine
