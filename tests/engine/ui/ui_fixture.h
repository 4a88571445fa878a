/*
 * Gives UI tests a runtime with helpers that build canvases and elements in it. MakeCanvas has to
 * run before an element is made without a parent, because the default parent is the canvas object
 * it stores.
 */
#pragma once
// A runtime with one screen canvas at a chosen screen size.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/support/harness.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    void SetScreen(int w, int hgt) { ui().SetScreenSizeOverride(w, hgt); }
    UISystem& ui() { return h.Rt().Module<UISystem>(); }

    void MakeCanvas(int w = 1080, int hgt = 1920) {
        SetScreen(w, hgt);
        canvasObject = h.Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // An element under `parent` (the canvas by default).
    RectTransform* Element(const std::string& name, Vector2 size, Vector2 anchor = {0.5f, 0.5f},
                           Vector2 pos = {0.f, 0.f}, GameObject* parent = nullptr) {
        GameObject* g = h.Create(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = g->AddComponent<RectTransform>();
        // With both anchors at one point the element does not stretch with its parent, so the size
        // delta is its actual size.
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Image* ImageAt(const std::string& name, Vector2 size, Vector2 anchor = {0.5f, 0.5f},
                   Vector2 pos = {0.f, 0.f}, GameObject* parent = nullptr) {
        return Element(name, size, anchor, pos, parent)->gameObject()->AddComponent<Image>();
    }
    // The element's rect in its parent's local space.
    static Rect InParent(const RectTransform& rt) {
        // The rect is relative to the element's own origin, so (-100, -50, 200, 100) at local
        // position (0, -400) becomes (-100, -450, 200, 100). Rotation and scale are not applied.
        const Rect r = rt.Rect();
        const Vector3 p = rt.transform().LocalPosition();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }

    Harness h;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::test
