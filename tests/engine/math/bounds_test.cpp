/*
 * Exercises the 3D box and the 2D rectangle with hand-worked numbers. The box is built from a
 * centre and half-sizes, then grown and queried, with later growth checks resting on the state
 * left by earlier ones. The two types treat borders differently: boxes that merely touch
 * intersect, while rectangles leave out their far edges and need shared area to overlap.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_matchers.h"

namespace engine {
namespace {

using math::ExpectNear;

TEST(Bounds, CentreExtentsSizeMinMaxAgree) {
    // The second triple is the extents, half the size: (0.5, 1, 2) gives a size of (1, 2, 4).
    Bounds b{{1, 2, 3}, {0.5f, 1, 2}};
    ExpectNear(b.Size(), Vector3(1, 2, 4));
    ExpectNear(b.Min(), Vector3(0.5f, 1, 1));
    ExpectNear(b.Max(), Vector3(1.5f, 3, 5));
    EXPECT_EQ(Bounds::FromMinMax(b.Min(), b.Max()), b);
    EXPECT_EQ(Bounds::FromCentreSize({1, 2, 3}, {1, 2, 4}), b);
    auto corners = b.Corners();
    ExpectNear(corners[0], b.Min());
    ExpectNear(corners[7], b.Max());
    // Corner 1 differs from the minimum corner in x alone, which pins part of the corner numbering
    // as well as its two ends.
    ExpectNear(corners[1], Vector3(1.5f, 1, 1));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    b.Encapsulate(Vector3(3, 0, 0));
    ExpectNear(b.Min(), Vector3(-1, -1, -1));
    ExpectNear(b.Max(), Vector3(3, 1, 1));
    b.Encapsulate(Vector3(0, 0, 0));  // already inside: unchanged
    ExpectNear(b.Max(), Vector3(3, 1, 1));
    // This box spans 4.5 to 5.5 in y and lies within the current x and z ranges, so only the y
    // maximum moves.
    b.Encapsulate(Bounds{{0, 5, 0}, {0.5f, 0.5f, 0.5f}});
    ExpectNear(b.Min(), Vector3(-1, -1, -1));
    ExpectNear(b.Max(), Vector3(3, 5.5f, 1));
    // The amount is added to the full size, not to each side: (4, 6.5, 2) becomes (6, 8.5, 4).
    b.Expand(2.f);
    ExpectNear(b.Size(), Vector3(6, 8.5f, 4));
}

TEST(Bounds, ContainsAndIntersectsCountFaces) {
    Bounds b{{0, 0, 0}, {1, 1, 1}};
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_TRUE(b.Contains({1, -1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds{{2, 0, 0}, {1, 1, 1}}));  // touching
    EXPECT_TRUE(b.Intersects(Bounds{{0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f}}));
    EXPECT_FALSE(b.Intersects(Bounds{{0, 2.5f, 0}, {1, 1, 1}}));
    // The y ranges coincide here, but a gap on one axis is enough to separate the boxes.
    EXPECT_FALSE(b.Intersects(Bounds{{3, 0, 3}, {1, 1, 1}}));
}

TEST(Bounds, ClosestPointIsOnTheSurfaceOrTheInsidePoint) {
    Bounds b{{0, 0, 0}, {1, 2, 3}};
    ExpectNear(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
    ExpectNear(b.ClosestPoint({5, 0, 0}), Vector3(1, 0, 0));
    // Each axis is clamped on its own: -5 to -1, 10 to 2 and 4 to 3.
    ExpectNear(b.ClosestPoint({-5, 10, 4}), Vector3(-1, 2, 3));
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.f);
    EXPECT_EQ(b.SqrDistance({0, 0, 0}), 0.f);
}

TEST(Rect, EdgesAndCentre) {
    Rect r{10, 20, 100, 50};
    ExpectNear(r.Min(), Vector2(10, 20));
    ExpectNear(r.Max(), Vector2(110, 70));
    ExpectNear(r.Centre(), Vector2(60, 45));
    EXPECT_EQ(Rect::FromMinMax({10, 20}, {110, 70}), r);
}

TEST(Rect, ContainsIsHalfOpen) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 5}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 10}));
    EXPECT_FALSE(r.Contains({-0.01f, 5}));
    // Two rects side by side never both claim the shared edge.
    Rect right{10, 0, 10, 10};
    EXPECT_TRUE(right.Contains({10, 5}));
    // A negative size is the same rect flipped.
    Rect flipped{10, 10, -10, -10};
    EXPECT_TRUE(flipped.Contains({5, 5}));
    // The flipped rect covers 0 to 10, and its far edge is still the one at 10, although that is
    // the corner it was given as its position.
    EXPECT_FALSE(flipped.Contains({10, 10}));
    EXPECT_FALSE(Rect{}.Contains({0, 0}));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(r.Overlaps({10, 0, 10, 10}));
    EXPECT_TRUE(r.Overlaps({2, 2, 1, 1}));
    EXPECT_FALSE(r.Overlaps({0, 20, 10, 10}));
}

}  // namespace
}  // namespace engine
