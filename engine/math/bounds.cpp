/*
 * Containment, overlap and distance tests for boxes. The Bounds methods work on the corners
 * derived from centre and extents and expect extents that are not negative; growing a box rebuilds
 * both from the merged corners. The Rect methods first put each axis in order, so flipped rects
 * work too.
 */
#include "engine/math/bounds.h"

namespace engine {

std::array<Vector3, 8> Bounds::Corners() const {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the side on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
        Vector3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        corners[i] = centre + extents * sign;
    }
    return corners;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return glm::clamp(point, Min(), Max());
}

float Bounds::SqrDistance(const Vector3& point) const {
    // Inside the box the closest point is the point itself, so the distance is 0.
    Vector3 d = point - ClosestPoint(point);
    return glm::dot(d, d);
}

namespace {
struct Span {
    float lo, hi;
};
// Orders the ends of one axis: start 10 with length -4 gives 6 to 10.
Span SpanOf(float start, float length) {
    return length >= 0.f ? Span{start, start + length} : Span{start + length, start};
}
}  // namespace

bool Rect::Contains(const Vector2& p) const {
    Span sx = SpanOf(x, width), sy = SpanOf(y, height);
    return p.x >= sx.lo && p.x < sx.hi && p.y >= sy.lo && p.y < sy.hi;
}

bool Rect::Overlaps(const Rect& o) const {
    Span ax = SpanOf(x, width), ay = SpanOf(y, height);
    Span bx = SpanOf(o.x, o.width), by = SpanOf(o.y, o.height);
    // Strict comparisons keep rects that only share an edge from overlapping.
    return ax.lo < bx.hi && bx.lo < ax.hi && ay.lo < by.hi && by.lo < ay.hi;
}

}  // namespace engine
