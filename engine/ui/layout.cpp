#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
const EnumInfo kConstraints{{{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}}};
}

const EnumInfo& EnumInfoOf(GridConstraint) {
    return kConstraints;
}

void LayoutGroup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::ActiveChildren(RectTransform& self) const {
    std::vector<RectTransform*> out;
    for (Transform* t : self.transform().Children()) {
        GameObject* g = t->gameObject();
        if (!g->IsAlive() || !g->ActiveSelf()) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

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

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(RectTransform& self, bool horizontal) {
    std::vector<RectTransform*> kids = ActiveChildren(self);
    if (kids.empty()) return;
    const engine::Rect r = self.Rect();
    const Vector2 contentMin{r.x + padding.left, r.y + padding.bottom};
    const Vector2 contentSize{std::max(0.f, r.width - padding.left - padding.right),
                              std::max(0.f, r.height - padding.top - padding.bottom)};
    const int axis = horizontal ? 0 : 1, cross = 1 - axis;
    std::vector<Vector2> sizes;
    float total = 0.f;
    for (RectTransform* k : kids) {
        sizes.push_back(k->Size());
        total += sizes.back()[axis];
    }
    total += spacing * static_cast<float>(kids.size() - 1);
    const Vector2 frac = AnchorFraction(childAlignment);
    // Rows run left to right; columns run top to bottom.
    float pos = horizontal ? contentMin.x + frac.x * (contentSize.x - total)
                           : contentMin.y + contentSize.y - (1.f - frac.y) * (contentSize.y - total);
    for (size_t i = 0; i < kids.size(); ++i) {
        const Vector2 s = sizes[i];
        Vector2 min;
        min[cross] = contentMin[cross] + frac[cross] * (contentSize[cross] - s[cross]);
        if (horizontal) {
            min[axis] = pos;
            pos += s[axis] + spacing;
        } else {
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

void GridLayoutGroup::Arrange(RectTransform& self) {
    std::vector<RectTransform*> kids = ActiveChildren(self);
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
            columns = (n + count - 1) / count;
            break;
        case GridConstraint::Flexible: {
            const float stepX = cell.x + spacing.x;
            columns = stepX > 0.f ? static_cast<int>((contentSize.x + spacing.x) / stepX) : n;
            break;
        }
    }
    columns = std::clamp(columns, 1, n);
    const int rows = (n + columns - 1) / columns;
    const Vector2 total{columns * cell.x + (columns - 1) * spacing.x, rows * cell.y + (rows - 1) * spacing.y};
    const Vector2 frac = AnchorFraction(childAlignment);
    const float left = r.x + padding.left + frac.x * (contentSize.x - total.x);
    const float top = r.y + r.height - padding.top - (1.f - frac.y) * (contentSize.y - total.y);
    for (int i = 0; i < n; ++i) {
        const int col = i % columns, row = i / columns;
        const Vector2 min{left + col * (cell.x + spacing.x), top - row * (cell.y + spacing.y) - cell.y};
        Place(*kids[i], self, min, cell);
    }
}

namespace {
void LayoutChildren(Transform& parent) {
    for (Transform* t : parent.Children()) {
        GameObject* child = t->gameObject();
        if (!child->IsAlive() || !child->ActiveSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) {
            LayoutRebuilder::LayoutTree(*rt);
        } else {
            LayoutChildren(*t);  // a plain object: its elements still get laid out
        }
    }
}
}  // namespace

void LayoutRebuilder::LayoutTree(RectTransform& rect) {
    rect.SyncTransform();
    GameObject* g = rect.gameObject();
    for (auto* group : g->GetComponents<LayoutGroup>())
        if (group->IsEnabled()) group->Arrange(rect);
    LayoutChildren(rect.transform());
    if (auto* b = g->GetComponent<Button>()) b->ApplyTint();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    if (Canvas* c = rect.GetCanvas())
        if (auto* root = c->rectTransform()) {
            LayoutTree(*root);
            return;
        }
    LayoutTree(rect);
}

}  // namespace engine
