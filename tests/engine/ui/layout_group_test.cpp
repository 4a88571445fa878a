/*
 * Checks how row, column and grid groups place the children of one strip, and that later changes
 * reach them. Each test adds a group to the strip, gives it children and compares their rects,
 * relative to the strip, after a layout pass. Expected values follow from the strip's edges, the
 * padding, the spacing and the child sizes. The last test applies a chain of changes, each
 * starting from the state the one before left behind.
 */
#include <functional>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// The strip is 600 x 300 with its origin in the middle, so its rect runs from (-300, -150) to
// (300, 150). y points up, and a child's rect is given by its bottom-left corner.
class LayoutGroups : public UiFixture {
protected:
    void SetUp() override {
        MakeCanvas();
        strip = Element("Strip", {600, 300});
    }
    RectTransform* Child(const std::string& name, Vector2 size) {
        return Element(name, size, {0.5f, 0.5f}, {0, 0}, strip->gameObject());
    }
    RectTransform* strip = nullptr;
};

TEST_F(LayoutGroups, HorizontalRowKeepsChildSizesAndSkipsInactiveOnes) {
    auto* g = strip->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    // The order is left, right, top, bottom: the row starts at x = -300 + 20 and its top is at 150
    // - 30 = 120.
    g->padding = {20, 0, 30, 0};
    RectTransform* a = Child("A", {100, 50});
    RectTransform* hidden = Child("Hidden", {500, 50});
    RectTransform* b = Child("B", {200, 80});
    RectTransform* c = Child("C", {100, 50});
    hidden->gameObject()->SetActive(false);
    ui().UpdateLayout();
    // Strip rect: (-300, -150) to (300, 150); upper-left alignment.
    EXPECT_EQ(InParent(*a), (Rect{-280, 70, 100, 50}));
    // -280 + 100 + 10 = -170: the hidden child takes up neither its width nor a gap. Tops line up
    // at 120, so the 80-tall child starts at 40.
    EXPECT_EQ(InParent(*b), (Rect{-170, 40, 200, 80}));
    EXPECT_EQ(InParent(*c), (Rect{40, 70, 100, 50}));

    g->childAlignment = TextAnchor::MiddleCenter;
    ui().UpdateLayout();
    // Content (-280..300, -150..120) is 580 x 270; the row is 420 wide.
    EXPECT_EQ(InParent(*a), (Rect{-200, -40, 100, 50}));
    EXPECT_EQ(InParent(*b), (Rect{-90, -55, 200, 80}));
    EXPECT_EQ(InParent(*c), (Rect{120, -40, 100, 50}));
}

TEST_F(LayoutGroups, VerticalColumnRunsTopToBottom) {
    auto* g = strip->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->spacing = 5;
    g->childAlignment = TextAnchor::LowerRight;
    RectTransform* a = Child("A", {100, 50});
    RectTransform* b = Child("B", {200, 100});
    ui().UpdateLayout();
    // Column 155 tall at the bottom: from y -150 + 155 down.
    EXPECT_EQ(InParent(*a), (Rect{200, -45, 100, 50}));
    EXPECT_EQ(InParent(*b), (Rect{100, -150, 200, 100}));
}

TEST_F(LayoutGroups, GridFillsRowsFromTheTopLeft) {
    auto* g = strip->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 2;
    std::vector<RectTransform*> kids;
    // The 30 x 30 size is there to be overridden: the grid gives each child the cell size.
    for (int i = 0; i < 5; ++i) kids.push_back(Child("K" + std::to_string(i), {30, 30}));
    ui().UpdateLayout();
    EXPECT_EQ(InParent(*kids[0]), (Rect{-300, 100, 100, 50}));
    EXPECT_EQ(InParent(*kids[1]), (Rect{-190, 100, 100, 50}));
    EXPECT_EQ(InParent(*kids[2]), (Rect{-300, 30, 100, 50}));
    // Fifth child, third row: each row steps down by 50 + 20, so y is 100 - 2 x 70 = -40.
    EXPECT_EQ(InParent(*kids[4]), (Rect{-300, -40, 100, 50}));

    // Flexible: as many columns as fit in 600 (5 x 110 - 10 = 540).
    g->constraint = GridConstraint::Flexible;
    ui().UpdateLayout();
    // A sixth column would need 650, so the fifth child ends the first row at -300 + 4 x 110 =
    // 140.
    EXPECT_EQ(InParent(*kids[4]), (Rect{140, 100, 100, 50}));
}

TEST_F(LayoutGroups, ForceRebuildPlacesANewChildAtOnce) {
    auto* g = strip->gameObject()->AddComponent<HorizontalLayoutGroup>();
    Child("A", {100, 50});
    ui().UpdateLayout();
    RectTransform* b = Child("B", {100, 50});
    b->transform().SetLocalPosition({999, 999, 0});  // a pooled slot comes back with an old position
    // Called on the child, yet the parent's group has to run, since that is what places it. No
    // ordinary pass follows, so the rects below come from this call alone.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*b);
    EXPECT_EQ(InParent(*b), (Rect{-200, 100, 100, 50}));
    // Its world position is right too: canvas centre (540, 960) at scale 1.
    EXPECT_EQ(b->WorldPosition(), Vector3(540 - 150, 960 + 125, 0));
    (void)g;
}

// A pass only redoes what changed, so each kind of change between passes
// must still reach the row: nothing may be left where it was.
TEST_F(LayoutGroups, EveryKindOfChangeBetweenPassesIsLaidOut) {
    auto* g = strip->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    RectTransform* a = Child("A", {100, 50});
    RectTransform* b = Child("B", {200, 80});
    RectTransform* c = Child("C", {100, 50});
    ui().UpdateLayout();
    // A second pass with nothing changed must leave the row as it was, and gives the changes below
    // a settled start.
    ui().UpdateLayout();
    ASSERT_EQ(InParent(*b), (Rect{-190, 70, 200, 80}));
    struct Change {
        const char* what;
        std::function<void()> make;
        RectTransform* child;
        Rect expected;
    };
    // Order matters, as the changes add up: the spacing case gives -300 + 150 + 0 = -150 only
    // because the sibling was widened just before. The destroy comes last because the pointer to
    // that sibling must not be used afterwards.
    const Change changes[] = {
        {"a sibling hidden", [&] { a->gameObject()->SetActive(false); }, b, {-300, 70, 200, 80}},
        {"a sibling shown again", [&] { a->gameObject()->SetActive(true); }, b, {-190, 70, 200, 80}},
        {"a sibling resized by its field",
         [&] {
             a->sizeDelta = {150, 50};
         },
         b,
         {-140, 70, 200, 80}},
        {"the group's spacing", [&] { g->spacing = 0; }, b, {-150, 70, 200, 80}},
        {"a child moved by its transform",
         [&] {
             b->transform().SetLocalPosition({5, 5, 0});
         },
         b,
         {-150, 70, 200, 80}},
        {"the parent resized",
         [&] {
             strip->sizeDelta = {800, 300};
         },
         c,
         {-50, 100, 100, 50}},
        {"a child added",
         [&] {
             Child("D", {50, 50});
         },
         c,
         {-50, 100, 100, 50}},
        {"a child destroyed", [&] { h.Rt().Destroy(a->gameObject()); }, b, {-400, 70, 200, 80}},
    };
    for (const Change& ch : changes) {
        ch.make();
        h.Step();  // the frame's own pass, destroys and all
        // After the strip grows to 800 its left edge is -400, so the third child sits at -400 +
        // 150 + 200 = -50. With the first one destroyed, the second moves up to -400.
        EXPECT_EQ(InParent(*ch.child), ch.expected) << ch.what;
    }
    // A disabled group leaves its children where they are put.
    g->SetEnabled(false);
    c->transform().SetLocalPosition({1, 2, 0});
    h.Step();
    // The group would have put this child back in the row, as it did for the moved child above.
    EXPECT_EQ(c->transform().LocalPosition(), Vector3(1, 2, 0));
}

}  // namespace
}  // namespace engine::test
