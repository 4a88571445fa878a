/*
 * Turns lists of points into camera-facing strips of quads, rebuilt on the CPU for each Collect
 * call. Both renderers reduce their points to world-space positions with a width and a colour per
 * point, and BuildStrip writes these into a mesh the renderer owns and reuses. The finished mesh
 * goes to the DrawContext with an identity matrix. A line spreads its width and colour by point
 * index, a trail by point age, so LateTick has to record and expire trail points before there is
 * anything to draw.
 */
#include "engine/render/lines.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Built on first use and then shared by lines and trails that have no material of their own. It is
// never freed, and changing it changes every renderer that uses it.
Material* LineDefault() {
    static Material* m = [] {
        auto* x = new Material("Line");
        x->SetName("Line-Default");
        return x;
    }();
    return m;
}

// Grows the box by pad on all sides, because the points mark only the centre line of the strip.
// Callers pass the larger full width, though the strip reaches just half a width to either side.
// No points give a default box.
Bounds BoundsOf(const std::vector<Vector3>& pts, float pad) {
    if (pts.empty()) return {};
    Vector3 lo = pts[0], hi = pts[0];
    for (auto& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo - Vector3(pad), hi + Vector3(pad));
}
}  // namespace

namespace detail {
// Needs at least one width and one colour per point. Fewer than two points leave the mesh empty,
// but it is still marked as changed, so an old strip does not linger.
void BuildStrip(Mesh& mesh, const std::vector<Vector3>& points, const std::vector<float>& widths,
                const std::vector<Colour>& colours, const Vector3& cameraPosition, bool loop) {
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colours.clear();
    mesh.indices.clear();
    const size_t n = points.size();
    if (n >= 2) {
        std::vector<Vector3> pts = points;
        std::vector<float> w = widths;
        std::vector<Colour> c = colours;
        // A closed strip repeats the first point at the end, with its width and colour. The seam
        // then has its own vertices and u can run to 1 instead of jumping back to 0.
        if (loop) {
            pts.push_back(points[0]);
            w.push_back(widths[0]);
            c.push_back(colours[0]);
        }
        const size_t m = pts.size();
        // Used when the very first point has no usable direction of its own.
        Vector3 lastSide(0.f, 1.f, 0.f);
        for (size_t i = 0; i < m; ++i) {
            Vector3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < m ? i + 1 : i];
            // At the seam the neighbours wrap around. The last entry is a copy of point 0, so the
            // real previous point is m - 2 and the real next one is 1. Both ends get the same
            // tangent and meet without a gap.
            if (loop && i == 0) prev = pts[m - 2];
            if (loop && i + 1 == m) next = pts[1];
            // Taken across both neighbours, so an inner corner gets one shared direction. For
            // (0,0,0), (1,0,0), (1,1,0) the middle tangent is (1,1,0). An open end uses its single
            // segment.
            Vector3 tangent = next - prev;
            Vector3 toCamera = cameraPosition - pts[i];
            Vector3 side = glm::cross(tangent, toCamera);
            // Also near zero when the neighbours coincide or the camera sits on the point;
            // dividing by it would then give NaN vertices.
            float l = glm::length(side);
            side = l > 1e-8f ? side / l : lastSide;  // seen end-on: keep the last direction
            lastSide = side;
            Vector3 half = side * (w[i] * 0.5f);
            float u = m > 1 ? static_cast<float>(i) / (m - 1) : 0.f;
            Vector3 normal = glm::length(toCamera) > 0 ? glm::normalize(toCamera) : kBack;
            mesh.vertices.push_back(pts[i] - half);
            mesh.vertices.push_back(pts[i] + half);
            mesh.normals.insert(mesh.normals.end(), {normal, normal});
            mesh.uv.push_back({u, 0.f});
            mesh.uv.push_back({u, 1.f});
            mesh.colours.insert(mesh.colours.end(), {c[i], c[i]});
            if (i + 1 < m) {
                // Each point owns two vertices, 2i and 2i + 1. Point 1 gives a = 2 and the
                // triangles 2, 3, 5 and 2, 5, 4, which join it to point 2.
                uint32_t a = static_cast<uint32_t>(i * 2);
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
            }
        }
    }
    mesh.MarkChanged();
}
}  // namespace detail

// ---------------------------------------------------------------- LineRenderer

void LineRenderer::SetPosition(int i, const Vector3& p) {
    if (i >= 0 && i < PositionCount()) positions[static_cast<size_t>(i)] = p;
}
Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < PositionCount() ? positions[static_cast<size_t>(i)] : Vector3(0.f);
}

void LineRenderer::Created() {
    if (materials_.empty()) materials_.push_back(LineDefault());
}

engine::Bounds LineRenderer::Bounds() const {
    if (positions.size() < 2) return {transform().Position(), Vector3(0.f)};
    std::vector<Vector3> world = positions;
    if (!useWorldSpace)
        for (auto& p : world) p = transform().TransformPoint(p);
    return BoundsOf(world, std::max(startWidth, endWidth));
}

void LineRenderer::Collect(DrawContext& ctx) {
    if (positions.size() < 2) return;
    std::vector<Vector3> world = positions;
    if (!useWorldSpace)
        for (auto& p : world) p = transform().TransformPoint(p);
    std::vector<float> widths(world.size());
    std::vector<Colour> colours(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        // The early return guarantees two points or more, so the divisor is at least 1. Three
        // points get t = 0, 0.5 and 1; widths from 0.2 to 0 become 0.2, 0.1 and 0.
        float t = static_cast<float>(i) / (world.size() - 1);
        widths[i] = startWidth + (endWidth - startWidth) * t;
        colours[i] = Colour::Lerp(startColor, endColor, t);
    }
    if (!mesh_) mesh_ = std::make_unique<Mesh>();
    detail::BuildStrip(*mesh_, world, widths, colours, ctx.cameraPosition, loop);
    // The points are already in world space, so the object's own matrix must not be applied again.
    ctx.Add(mesh_.get(), SharedMaterial(), Matrix4(1.f), colour, sortingOrder);
}

void LineRenderer::Fields(FieldVisitor& v) {
    RendererBase::Fields(v);
    v.Field("positions", positions);
    v.Field("useWorldSpace", useWorldSpace);
    v.Field("loop", loop);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
}

// ---------------------------------------------------------------- TrailRenderer

void TrailRenderer::Created() {
    if (materials_.empty()) materials_.push_back(LineDefault());
}

void TrailRenderer::Enabled() {
    RendererBase::Enabled();
    // A trail does not draw a streak from wherever it was last seen.
    points_.clear();
}

void TrailRenderer::Clear() {
    points_.clear();
}

Vector3 TrailRenderer::GetPosition(int i) const {
    return i >= 0 && i < PositionCount() ? points_[static_cast<size_t>(i)].position : Vector3(0.f);
}

void TrailRenderer::LateTick() {
    const double now = Time::GameTime();
    // Expiry runs even when not emitting, so an existing trail still runs out after emission
    // stops. A point exactly time seconds old is kept.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vector3 here = transform().Position();
    // The empty test must come first, since back() needs an element. Appending at the end keeps
    // the points oldest first.
    if (points_.empty() || glm::length(points_.back().position - here) >= minVertexDistance)
        points_.push_back({here, now});
}

engine::Bounds TrailRenderer::Bounds() const {
    if (points_.size() < 2) return {transform().Position(), Vector3(0.f)};
    std::vector<Vector3> pts;
    for (auto& p : points_) pts.push_back(p.position);
    return BoundsOf(pts, std::max(startWidth, endWidth));
}

void TrailRenderer::Collect(DrawContext& ctx) {
    if (points_.empty()) return;
    const double now = Time::GameTime();
    std::vector<Vector3> pts;
    std::vector<float> widths;
    std::vector<Colour> colours;
    std::vector<Point> all = points_;
    // The strip always reaches the object itself.
    Vector3 here = transform().Position();
    // The extra point goes into the copy, so drawing does not record anything. The distance test
    // avoids a last segment of no length.
    if (emitting && glm::length(all.back().position - here) > 1e-5f) all.push_back({here, now});
    for (auto& p : all) {
        // 0 at the object, 1 where points expire.
        float age = time > 0 ? std::clamp(static_cast<float>((now - p.time) / time), 0.f, 1.f) : 0.f;
        pts.push_back(p.position);
        widths.push_back(startWidth + (endWidth - startWidth) * age);
        colours.push_back(Colour::Lerp(startColor, endColor, age));
    }
    if (!mesh_) mesh_ = std::make_unique<Mesh>();
    detail::BuildStrip(*mesh_, pts, widths, colours, ctx.cameraPosition, false);
    ctx.Add(mesh_.get(), SharedMaterial(), Matrix4(1.f), colour, sortingOrder);
}

void TrailRenderer::Fields(FieldVisitor& v) {
    RendererBase::Fields(v);
    v.Field("time", time);
    v.Field("startWidth", startWidth);
    v.Field("endWidth", endWidth);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("minVertexDistance", minVertexDistance);
    v.Field("emitting", emitting);
}

}  // namespace engine
