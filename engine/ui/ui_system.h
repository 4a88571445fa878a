#pragma once
// The interface module: each frame, right after input, it lays out every
// screen canvas, then feeds the primary pointer to the buttons. It also
// answers whether a pointer is over the interface, which game code asks at
// the moment of a press to veto a touch.
//
// A graphic takes the pointer when it is drawn, is a raycast target, and the
// canvas groups above it block raycasts and are not fully transparent
// (alpha 0 groups, such as hidden markers, let touches through). The colour's
// own alpha does not matter: an invisible image is a valid touch blocker.
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/math/types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_internal.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class UISystem;
class WorldLabel;

namespace detail {
void EnsureOverlay(UISystem& ui);
}

class UISystem : public Subsystem {
public:
    // After input (-1000), before everything else.
    int Order() const override { return -900; }
    void FrameStart() override;

    // The current runtime's module, made on first use.
    static UISystem& Current();

    // Lays out every screen canvas (parent before child) and refreshes button tints.
    void UpdateLayout();
    // One frame of the primary pointer: pressed this frame, held, released
    // this frame, position in screen pixels. FrameStart feeds it from Input.
    void ProcessPointer(bool down, bool held, bool up, const Vector2& position);

    // The topmost graphic that takes the pointer at a screen point.
    Graphic* RaycastAt(const Vector2& screen) const;
    bool IsPointerOver(const Vector2& screen) const { return RaycastAt(screen) != nullptr; }
    // The interactable button a press at that point would press.
    Button* ButtonAt(const Vector2& screen) const;
    Button* PressedButton() const { return pressed_.get(); }

    // Screen canvases in draw order (sorting order, then enable order), in
    // a list kept between calls (valid until the next call).
    const std::vector<Canvas*>& Canvases() const;
    // Drawn graphics, back to front.
    void ForEachGraphic(const std::function<void(Graphic&)>& fn) const;
    // The same without a std::function, for the passes run every frame.
    template <class Fn>
    void VisitGraphics(Fn&& fn) const;

    // The screen size the layout uses: the override, else the window's
    // drawable, else the input module's screen, else 540 x 960.
    Vector2 ScreenSize() const;
    void SetScreenSizeOverride(int width, int height);  // 0 x 0 clears it

    void Add(Canvas* c);
    void Remove(Canvas* c);
    void Add(WorldLabel* l);
    void Remove(WorldLabel* l);
    // Enabled world labels on active objects, in a list kept between calls.
    const std::vector<WorldLabel*>& Labels() const;

private:
    template <class Fn>
    static void VisitGraphicsBelow(Transform& t, Fn& fn);
    friend void detail::EnsureOverlay(UISystem& ui);
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<WorldLabel>> labels_;
    mutable std::vector<Canvas*> sorted_;
    mutable std::vector<WorldLabel*> liveLabels_;
    mutable std::vector<Graphic*> hits_;
    int overlayId_ = 0;
    Ref<Button> pressed_;
    Vector2 override_{0.f};
};

template <class Fn>
void UISystem::VisitGraphicsBelow(Transform& t, Fn& fn) {
    GameObject* g = t.gameObject();
    if (!g->IsAlive() || !g->ActiveSelf()) return;
    detail::ForEach<Graphic>(*g, [&](Graphic& gr) {
        if (gr.IsEnabled()) fn(gr);
    });
    const auto& children = t.Children();
    for (size_t i = 0; i < children.size(); ++i) VisitGraphicsBelow(*children[i], fn);
}

template <class Fn>
void UISystem::VisitGraphics(Fn&& fn) const {
    for (Canvas* c : Canvases()) VisitGraphicsBelow(c->transform(), fn);
}

class EventSystem {
public:
    // The mouse pointer (the first touch on phones) is over the interface.
    static bool IsPointerOverGameObject();
    // Touch number `touchId` (0 is the first) is over the interface; false
    // when there is no such touch.
    static bool IsPointerOverGameObject(int touchId);
};

}  // namespace engine
