#pragma once
// Automatic layout of an element's active children. A layout group moves its
// children (point anchors at the parent's top-left) every layout pass; game
// code that adds children and needs their positions at once calls
// LayoutRebuilder::ForceRebuildLayoutImmediate.
#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/ui/text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    void Fields(FieldVisitor& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Fields(FieldVisitor& v) override;
    // Places the active children of `self` (this object's RectTransform).
    virtual void Arrange(RectTransform& self) = 0;

protected:
    friend class LayoutRebuilder;
    // The active children, in a list kept between passes.
    const std::vector<RectTransform*>& ActiveChildren(RectTransform& self);
    // Mixes the group's own settings into a layout signature.
    virtual void HashSettings(uint64_t& h) const;
    // What the children's placement depends on: the settings, the rect and
    // every active child's rect inputs. Unchanged since the last Arrange:
    // nothing to do.
    uint64_t Signature(RectTransform& self, const engine::Rect& rect);
    // Puts a child's rect with its bottom-left corner at `min` in the parent's local space.
    static void Place(RectTransform& child, const RectTransform& parent, const Vector2& min,
                      const Vector2& size);

    std::vector<RectTransform*> children_;
    std::vector<Vector2> sizes_;
    uint64_t arranged_ = 0;  // the signature right after the last Arrange
};

// Children in a row (Horizontal) or a column, keeping their own sizes;
// the row as a whole and each child across it follow childAlignment.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.f;
    void Fields(FieldVisitor& v) override;

protected:
    void ArrangeAlong(RectTransform& self, bool horizontal);
    void HashSettings(uint64_t& h) const override;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void Arrange(RectTransform& self) override { ArrangeAlong(self, true); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void Arrange(RectTransform& self) override { ArrangeAlong(self, false); }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
const EnumInfo& EnumInfoOf(GridConstraint);

// Children sized to cellSize, filled row by row from the top-left.
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.f, 100.f};
    Vector2 spacing{0.f, 0.f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Fields(FieldVisitor& v) override;
    void Arrange(RectTransform& self) override;

protected:
    void HashSettings(uint64_t& h) const override;
};

class LayoutRebuilder {
public:
    // Lays out `rect` and everything below it now (from its canvas when it has one).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The same pass the interface module runs each frame, for one subtree:
    // elements and groups whose inputs are as they were are left alone.
    static void LayoutTree(RectTransform& rect);

private:
    static void LayoutNode(RectTransform& rect, const engine::Rect& parent);
    static void LayoutChildren(Transform& parent, const engine::Rect& rect);
};

}  // namespace engine
