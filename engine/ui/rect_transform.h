#pragma once
// Layout rectangles of interface elements.
//
// An element is a RectTransform on an object below a screen Canvas. Its rect
// comes from its parent's rect, its anchors (fractions of the parent rect),
// its pivot, its anchored position (the pivot's offset from the anchor
// reference point) and its size delta (size beyond the anchor span). The
// object's Transform carries the result: the layout writes the pivot's
// position into the Transform's local x and y (z is left alone), and local
// scale and rotation are the Transform's own. So world positions and world
// corners are plain Transform maths, in screen pixels (see canvas.h).
//
// Moving an element through its Transform (game code flying icons) is kept:
// the next layout pass turns the moved local position back into the
// anchored position instead of overwriting it.
//
// Only the direct parent counts: a parent without a RectTransform (and not a
// canvas) has a zero-size rect at its origin, so anchors have no effect there.
#include <array>

#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/math/types.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};

    void Created() override;
    void Fields(FieldVisitor& v) override;

    // The rect in this element's local space (origin at the pivot), live from
    // the parent chain. Never negative or NaN: bad values give a zero size.
    engine::Rect Rect() const;
    Vector2 Size() const { return Rect().Size(); }
    Vector2 SizeDelta() const { return sizeDelta; }
    // The parent's rect in the parent's local space.
    engine::Rect ParentRect() const;
    // Where the pivot sits in the parent's local space.
    Vector2 LocalPivotPosition() const;

    // Setters that also move the Transform now (the layout pass would anyway).
    void SetAnchoredPosition(const Vector2& p);
    void SetSizeDelta(const Vector2& s);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& p);
    // Size along both axes whatever the anchors (adjusts sizeDelta).
    void SetSize(const Vector2& size);

    // Bottom-left, top-left, top-right, bottom-right in world space (screen pixels, z 0 for flat elements).
    std::array<Vector3, 4> WorldCorners() const;
    Vector3 WorldPosition() const;
    Vector3 WorldScale() const;
    // Whether a screen point (pixels from the bottom-left) falls inside the rect.
    bool ContainsScreenPoint(const Vector2& screen) const;
    // The screen canvas this element lives under (null outside any).
    Canvas* GetCanvas() const;

    // Writes the pivot position into the Transform, first adopting a local
    // position that game code changed since the last write.
    void SyncTransform();

private:
    friend class LayoutRebuilder;
    // The same with the parent's rect already known (the layout pass walks
    // down the tree, so it need not climb back up for every element).
    engine::Rect RectIn(const engine::Rect& parent) const;
    Vector2 LocalPivotPositionIn(const engine::Rect& parent) const;
    void SyncTransformIn(const engine::Rect& parent);

    // What the last layout pass saw; when nothing of it has changed the
    // element is left alone.
    struct LaidOut {
        Vector2 anchorMin{0.f}, anchorMax{0.f}, pivot{0.f}, anchoredPosition{0.f}, sizeDelta{0.f};
        engine::Rect parent;
        Vector2 local{0.f};
        bool valid = false;
        bool operator==(const LaidOut&) const = default;
    };
    LaidOut Inputs(const engine::Rect& parent) const;

    Vector2 written_{0.f};
    bool synced_ = false;
    mutable bool reportedBad_ = false;
    LaidOut laidOut_;
};

}  // namespace engine
