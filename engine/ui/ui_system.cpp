/*
 * Keeps the registered canvases and labels, lays the canvases out, finds the graphic under a point
 * and turns pointer frames into button clicks. FrameStart runs layout first so that hit tests use
 * current rectangles, then handles the pointer, then hooks up drawing. Layout, drawing and hit
 * tests share the order given by Canvases(), so what is drawn last is hit first. The lists hold
 * Refs, and empty ones are skipped when read.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/world_label.h"

namespace engine {

UISystem& UISystem::Current() {
    return Runtime::Get().Module<UISystem>();
}

void UISystem::FrameStart() {
    UpdateLayout();
    const detail::PointerFrame p = detail::ReadPointer();
    ProcessPointer(p.down, p.held, p.up, p.position);
    detail::EnsureOverlay(*this);
}

// Adding a canvas twice keeps its first place, which decides the order among equal sorting orders.
void UISystem::Add(Canvas* c) {
    Ref<Canvas> r(c);
    if (std::find(canvases_.begin(), canvases_.end(), r) == canvases_.end()) canvases_.push_back(r);
}

// Also sweeps out Refs that have become empty.
void UISystem::Remove(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

void UISystem::Add(WorldLabel* l) {
    Ref<WorldLabel> r(l);
    if (std::find(labels_.begin(), labels_.end(), r) == labels_.end()) labels_.push_back(r);
}

void UISystem::Remove(WorldLabel* l) {
    std::erase_if(labels_, [l](const Ref<WorldLabel>& r) { return !r || r.get() == l; });
}

const std::vector<WorldLabel*>& UISystem::Labels() const {
    liveLabels_.clear();
    for (const Ref<WorldLabel>& r : labels_)
        if (WorldLabel* l = r.get(); l && l->IsActiveAndEnabled()) liveLabels_.push_back(l);
    return liveLabels_;
}

const std::vector<Canvas*>& UISystem::Canvases() const {
    sorted_.clear();
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get(); c && c->IsActiveAndEnabled() && c->IsScreenCanvas()) sorted_.push_back(c);
    // Insertion sort: stable, in place, and the list is short and nearly always in order.
    for (size_t i = 1; i < sorted_.size(); ++i)
        for (size_t j = i; j > 0 && sorted_[j - 1]->sortingOrder > sorted_[j]->sortingOrder; --j)
            std::swap(sorted_[j - 1], sorted_[j]);
    return sorted_;
}

void UISystem::UpdateLayout() {
    for (Canvas* c : Canvases())
        if (RectTransform* rt = c->rectTransform()) LayoutRebuilder::LayoutTree(*rt);
}

void UISystem::ForEachGraphic(const std::function<void(Graphic&)>& fn) const {
    VisitGraphics(fn);
}

Graphic* UISystem::RaycastAt(const Vector2& screen) const {
    // Front to back, so the walk is kept in a list (reused between calls).
    std::vector<Graphic*>& all = hits_;
    all.clear();
    VisitGraphics([&](Graphic& g) { all.push_back(&g); });
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->Raycast(screen)) return *it;
    return nullptr;
}

// Looks at the topmost hit alone, so a graphic outside any button blocks a button beneath it.
Button* UISystem::ButtonAt(const Vector2& screen) const {
    Graphic* g = RaycastAt(screen);
    if (!g) return nullptr;
    Button* b = g->GetComponentInParent<Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

// The button under the press stays captured until release. Pressing A and letting go over B clicks
// neither, while sliding off A and back before release still clicks A.
void UISystem::ProcessPointer(bool down, bool held, bool up, const Vector2& position) {
    if (down) {
        if (Button* old = pressed_.get()) old->SetPressedLook(false);
        pressed_ = ButtonAt(position);
    }
    Button* p = pressed_.get();
    if (!p) {
        pressed_.reset();
        return;
    }
    const bool over = ButtonAt(position) == p;
    p->SetPressedLook((down || held) && over && !up);
    p->ApplyTint();
    if (up) {
        // Cleared before Click, so a handler that looks at PressedButton() or feeds the pointer
        // again finds no press in progress.
        pressed_.reset();
        if (over) p->Click();
    }
}

Vector2 UISystem::ScreenSize() const {
    // A source counts only when both sides are positive; otherwise the next one is tried.
    if (override_.x > 0.f && override_.y > 0.f) return override_;
    Vector2 s;
    if (detail::WindowScreenSize(s) && s.x > 0.f && s.y > 0.f) return s;
    if (detail::InputScreenSize(s) && s.x > 0.f && s.y > 0.f) return s;
    return {540.f, 960.f};
}

void UISystem::SetScreenSizeOverride(int width, int height) {
    override_ = width > 0 && height > 0 ? Vector2(width, height) : Vector2(0.f);
}

}  // namespace engine
