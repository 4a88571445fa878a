#pragma once
// Axis-aligned boxes: Bounds in the world, Rect on the screen or a canvas
// (y up, so Min() is the bottom-left corner).
#include <array>

#include "engine/math/types.h"

namespace engine {

struct Bounds {
    Vector3 centre{0.f};
    Vector3 extents{0.f};  // half the size

    static Bounds FromCentreSize(const Vector3& centre, const Vector3& size) { return {centre, size * 0.5f}; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vector3 Size() const { return extents * 2.f; }
    Vector3 Min() const { return centre - extents; }
    Vector3 Max() const { return centre + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) { *this = FromMinMax(min, max); }
    // The eight corners, x changing fastest, then y, then z.
    std::array<Vector3, 8> Corners() const;

    // Grows just enough to hold the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }

    // Faces count as inside, and touching boxes intersect.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const;

    bool operator==(const Bounds&) const = default;
};

struct Rect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    static Rect FromMinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vector2 Position() const { return {x, y}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open: the min edges are inside, the max edges are not, so rects that
    // tile a screen never both claim a point. A negative width or height
    // counts as the same rect flipped.
    bool Contains(const Vector2& point) const;
    // Shared area (edges alone do not count).
    bool Overlaps(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

}  // namespace engine
