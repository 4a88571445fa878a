/*
 * Maps between screen pixels and a scaled reference layout, and combines the canvas groups over an
 * object. The conversions go through ScreenSize() and ScaleFactor(), which are worked out on each
 * call, so they follow a screen resize at once. The Transform is a stored copy of the same mapping
 * and is current only after UpdateTransform(). Enabling a canvas registers it with the interface
 * module and places it; disabling it takes it off again.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_internal.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::Created() {
    if (!detail::Find<RectTransform>(*gameObject())) gameObject()->AddComponent<RectTransform>();
}

// Without a runtime the canvas is not registered, but its Transform is still placed.
void Canvas::Enabled() {
    if (Runtime* rt = gameObject()->GetRuntime()) rt->Module<UISystem>().Add(this);
    UpdateTransform();
}

void Canvas::Disabled() {
    if (Runtime* rt = gameObject()->GetRuntime())
        if (auto* ui = rt->GetSubsystem<UISystem>()) ui->Remove(this);
}

void Canvas::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortingOrder", sortingOrder);
}

bool Canvas::IsScreenCanvas() const {
    return transform().Parent() == nullptr;
}

Vector2 Canvas::ScreenSize() const {
    Runtime* rt = gameObject()->GetRuntime();
    if (auto* ui = rt ? rt->GetSubsystem<UISystem>() : nullptr) return ui->ScreenSize();
    return UISystem().ScreenSize();
}

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize();
    const Vector2 ref = referenceResolution;
    const float match = std::isfinite(matchWidthOrHeight) ? glm::clamp(matchWidthOrHeight, 0.f, 1.f) : 0.f;
    // Written as a negated "all positive" test so that a NaN size, which fails any comparison,
    // also lands in the fallback.
    if (!(screen.x > 0.f && screen.y > 0.f && ref.x > 0.f && ref.y > 0.f)) {
        if (!reportedBad_) {
            Log::Errorf("Canvas '{}': screen {}x{} or reference {}x{} is not positive; using scale 1", Name(),
                        screen.x, screen.y, ref.x, ref.y);
            // One report per canvas: the flag is not cleared when the sizes become valid again, so
            // this cannot flood the log frame after frame.
            reportedBad_ = true;
        }
        return 1.f;
    }
    // Blending in log space keeps a 2x wider and 2x shorter screen at scale 1 when half way.
    const float logW = std::log2(screen.x / ref.x);
    const float logH = std::log2(screen.y / ref.y);
    return std::exp2(logW + (logH - logW) * match);
}

// A 540 x 1200 screen with the default reference and match 0 has scale 0.5, so the canvas is 1080
// x 2400 units: the width is kept and the height grows. A 0 x 0 screen divides by the fallback
// scale 1.
Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

engine::Rect Canvas::CanvasRect() const {
    const Vector2 s = Size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Vector2 Canvas::ScreenToCanvas(const Vector2& screen) const {
    return (screen - ScreenSize() * 0.5f) / ScaleFactor();
}

Vector2 Canvas::CanvasToScreen(const Vector2& local) const {
    return local * ScaleFactor() + ScreenSize() * 0.5f;
}

Vector3 Canvas::WorldPosition() const {
    const Vector2 c = ScreenSize() * 0.5f;
    return {c.x, c.y, 0.f};
}

Vector3 Canvas::WorldScale() const {
    return Vector3(ScaleFactor());
}

Vector3 Canvas::WorldToCanvas(const Vector3& world) const {
    const Vector3 p = WorldPosition();
    const float s = ScaleFactor();
    return {(world.x - p.x) / s, (world.y - p.y) / s, 0.f};
}

RectTransform* Canvas::rectTransform() const {
    return detail::Find<RectTransform>(*gameObject());
}

void Canvas::UpdateTransform() {
    // A canvas below another object keeps its own Transform, as other elements do.
    if (!IsScreenCanvas()) return;
    Transform& t = transform();
    const Vector3 p = WorldPosition();
    const Vector3 s = WorldScale();
    if (t.LocalPosition() != p) t.SetLocalPosition(p);
    if (t.LocalRotation() != kIdentity) t.SetLocalRotation(kIdentity);
    if (t.LocalScale() != s) t.SetLocalScale(s);
}

void CanvasGroup::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        bool stop = false;
        detail::ForEach<CanvasGroup>(*t->gameObject(), [&](const CanvasGroup& g) {
            if (!g.IsEnabled()) return;
            const float a = std::isfinite(g.alpha) ? glm::clamp(g.alpha, 0.f, 1.f) : 1.f;
            s.alpha *= a;
            s.interactable = s.interactable && g.interactable;
            s.blocksRaycasts = s.blocksRaycasts && g.blocksRaycasts;
            stop = stop || g.ignoreParentGroups;
        });
        // Tested after all the groups on this object have counted, so ignoreParentGroups cuts off
        // only the objects above.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
