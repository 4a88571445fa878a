/*
 * Lays out the interface tree from the top down. LayoutNode settles an element's own rect, lets
 * its layout groups place the children, and only then descends, so a child is worked out against a
 * parent that is already final. Two caches skip work: the inputs an element was last synced with,
 * and a hash of what a group's arrangement depends on. A group computes each child's lower-left
 * corner and size, and Place turns these into anchors, size delta and anchored position.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_internal.h"

namespace engine {

namespace {
const EnumInfo kConstraints{{{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}}};

// Folds in raw bytes, in order, so the same values mixed in another order give another hash. It
// sees bytes rather than meaning: a pointer counts by its address, and 0.0 differs from -0.0.
template <class T>
void Mix(uint64_t& h, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}
}  // namespace

const EnumInfo& EnumInfoOf(GridConstraint) {
    return kConstraints;
}

void LayoutGroup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

// Returns a buffer that the next call on this group overwrites, and Signature() makes such a call
// too, so don't hold the result across either. Inactive children are left out and therefore take
// up no slot.
const std::vector<RectTransform*>& LayoutGroup::ActiveChildren(RectTransform& self) {
    children_.clear();
    for (Transform* t : self.transform().Children()) {
        GameObject* g = t->gameObject();
        if (!g->IsAlive() || !g->ActiveSelf()) continue;
        if (auto* rt = detail::Find<RectTransform>(*g)) children_.push_back(rt);
    }
    return children_;
}

// A setting that affects placement must be mixed in here or in an override; otherwise changing it
// does not trigger a new arrangement. Overrides call the base first to keep the shared settings
// in.
void LayoutGroup::HashSettings(uint64_t& h) const {
    Mix(h, padding);
    Mix(h, childAlignment);
}

// Children are mixed in by address and in order, so adding, removing or reordering one changes the
// result. Their anchors, sizes and positions are included too, so a child moved from outside is
// put back on the next pass.
uint64_t LayoutGroup::Signature(RectTransform& self, const engine::Rect& rect) {
    uint64_t h = 14695981039346656037ull;
    HashSettings(h);
    Mix(h, rect);
    for (RectTransform* k : ActiveChildren(self)) {
        Mix(h, k);
        Mix(h, k->anchorMin);
        Mix(h, k->anchorMax);
        Mix(h, k->pivot);
        Mix(h, k->anchoredPosition);
        Mix(h, k->sizeDelta);
        const Vector3 lp = k->transform().LocalPosition();
        Mix(h, lp.x);
        Mix(h, lp.y);
    }
    return h;
}

// `min` is the child's lower-left corner in the parent's local space. For a parent rect of 200 x
// 100 at (-100, -50), the anchor point is (-100, 50); a 40 x 20 child with a centred pivot and min
// (-100, 30) gets anchoredPosition (20, -10).
void LayoutGroup::Place(RectTransform& child, const RectTransform& parent, const Vector2& min,
                        const Vector2& size) {
    // Point anchors at the parent's top-left: the child's size is its size delta.
    const engine::Rect p = parent.Rect();
    child.SyncTransform();  // settle a pending Transform move so the group's place wins
    child.anchorMin = child.anchorMax = Vector2(0.f, 1.f);
    child.sizeDelta = size;
    const Vector2 anchorRef{p.x, p.y + p.height};
    child.anchoredPosition = min + child.pivot * size - anchorRef;
    child.SyncTransform();
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("spacing", spacing);
}

void HorizontalOrVerticalLayoutGroup::HashSettings(uint64_t& h) const {
    LayoutGroup::HashSettings(h);
    Mix(h, spacing);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(RectTransform& self, bool horizontal) {
    const std::vector<RectTransform*>& kids = ActiveChildren(self);
    // Also keeps the unsigned kids.size() - 1 below from wrapping round.
    if (kids.empty()) return;
    const engine::Rect r = self.Rect();
    const Vector2 contentMin{r.x + padding.left, r.y + padding.bottom};
    const Vector2 contentSize{std::max(0.f, r.width - padding.left - padding.right),
                              std::max(0.f, r.height - padding.top - padding.bottom)};
    const int axis = horizontal ? 0 : 1, cross = 1 - axis;
    std::vector<Vector2>& sizes = sizes_;
    sizes.clear();
    float total = 0.f;
    // The sizes are gathered before anything is placed, because the starting position depends on
    // their total.
    for (RectTransform* k : kids) {
        sizes.push_back(k->Size());
        total += sizes.back()[axis];
    }
    total += spacing * static_cast<float>(kids.size() - 1);
    // Splits the free space by the alignment. In a row with 300 of content, three children 50 wide
    // and spacing 10, the total is 170; a fraction of 0.5 starts them at 65, 125 and 185. When the
    // children don't fit, the free space is negative and they spill over the edges in the same
    // proportion.
    const Vector2 frac = AnchorFraction(childAlignment);
    // Rows run left to right; columns run top to bottom.
    float pos = horizontal ? contentMin.x + frac.x * (contentSize.x - total)
                           : contentMin.y + contentSize.y - (1.f - frac.y) * (contentSize.y - total);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Vector2 s = sizes[i];
        Vector2 min;
        // Across the main axis each child is aligned by its own size, not by that of the largest.
        min[cross] = contentMin[cross] + frac[cross] * (contentSize[cross] - s[cross]);
        if (horizontal) {
            min[axis] = pos;
            pos += s[axis] + spacing;
        } else {
            // In a column `pos` is the top edge of the next child, while Place wants the bottom
            // one.
            min[axis] = pos - s[axis];
            pos -= s[axis] + spacing;
        }
        Place(*kids[i], self, min, s);
    }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

void GridLayoutGroup::HashSettings(uint64_t& h) const {
    LayoutGroup::HashSettings(h);
    Mix(h, cellSize);
    Mix(h, spacing);
    Mix(h, constraint);
    Mix(h, constraintCount);
}

// Cells fill row by row from the top left, and each child takes the cell size whatever its own
// was.
void GridLayoutGroup::Arrange(RectTransform& self) {
    const std::vector<RectTransform*>& kids = ActiveChildren(self);
    if (kids.empty()) return;
    const engine::Rect r = self.Rect();
    const Vector2 contentSize{std::max(0.f, r.width - padding.left - padding.right),
                              std::max(0.f, r.height - padding.top - padding.bottom)};
    const Vector2 cell = glm::max(cellSize, Vector2(0.f));
    const int n = static_cast<int>(kids.size());
    int columns = 1;
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = count;
            break;
        case GridConstraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            columns = (n + count - 1) / count;
            break;
        case GridConstraint::Flexible: {
            const float stepX = cell.x + spacing.x;
            // One spacing is added to the width because n columns have only n - 1 gaps: width 320,
            // cell 100 and spacing 10 give 330 / 110 = 3. A step that is not positive can't be
            // divided by, so all children go in one row.
            columns = stepX > 0.f ? static_cast<int>((contentSize.x + spacing.x) / stepX) : n;
            break;
        }
    }
    // Keeps at least one column when a cell is wider than the content, and no more than there are
    // children, so that alignment isn't skewed by empty columns.
    columns = std::clamp(columns, 1, n);
    const int rows = (n + columns - 1) / columns;
    const Vector2 total{columns * cell.x + (columns - 1) * spacing.x, rows * cell.y + (rows - 1) * spacing.y};
    const Vector2 frac = AnchorFraction(childAlignment);
    const float left = r.x + padding.left + frac.x * (contentSize.x - total.x);
    const float top = r.y + r.height - padding.top - (1.f - frac.y) * (contentSize.y - total.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        // `top` is the upper edge of the first row and y points up, so rows subtract, with one
        // more cell height to reach the lower edge.
        const Vector2 min{left + col * (cell.x + spacing.x), top - row * (cell.y + spacing.y) - cell.y};
        Place(*kids[i], self, min, cell);
    }
}

void LayoutRebuilder::LayoutChildren(Transform& parent, const engine::Rect& rect) {
    // By index: laying out may not reparent, but a child list is cheap to
    // walk this way and stays valid if an element adds one.
    const auto& children = parent.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* t = children[i];
        GameObject* child = t->gameObject();
        if (!child->IsAlive() || !child->ActiveSelf()) continue;
        if (auto* rt = detail::Find<RectTransform>(*child)) {
            LayoutNode(*rt, rect);
        } else {
            LayoutChildren(*t, {});  // a plain object: its elements still get laid out
        }
    }
}

void LayoutRebuilder::LayoutNode(RectTransform& rt, const engine::Rect& parent) {
    GameObject* g = rt.gameObject();
    Canvas* canvas = detail::Find<Canvas>(*g);
    const bool screenCanvas = canvas && canvas->IsScreenCanvas();
    // A screen canvas is synced on every pass; other elements only when their inputs differ from
    // those of the last one.
    if (screenCanvas || !rt.laidOut_.valid || !(rt.Inputs(parent) == rt.laidOut_)) {
        rt.SyncTransformIn(parent);
        // Read again after the sync, so that what is stored is the state the sync left behind.
        rt.laidOut_ = rt.Inputs(parent);
    }
    const engine::Rect rect = screenCanvas ? canvas->CanvasRect() : rt.RectIn(parent);
    detail::ForEach<LayoutGroup>(*g, [&](LayoutGroup& group) {
        if (!group.IsEnabled() || group.Signature(rt, rect) == group.arranged_) return;
        group.Arrange(rt);
        // Hashed afresh because Arrange has just changed child fields that the signature covers.
        // Storing the earlier value would make the next pass see a difference and arrange again.
        group.arranged_ = group.Signature(rt, rect);
    });
    LayoutChildren(rt.transform(), rect);
    // Outside both caches, so a press or a group change shows even when nothing has moved.
    if (auto* b = detail::Find<Button>(*g)) b->ApplyTint();
}

void LayoutRebuilder::LayoutTree(RectTransform& rect) {
    LayoutNode(rect, rect.ParentRect());
}

// Starts from the canvas when there is one, since an element's rect depends on its ancestors,
// which may be out of date themselves. Without a canvas only this subtree is laid out, against its
// parent's present rect.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (Canvas* c = rect.GetCanvas())
        if (auto* root = c->rectTransform()) {
            LayoutTree(*root);
            return;
        }
    LayoutTree(rect);
}

}  // namespace engine
