/*
 * Registers enabled labels with the interface module and gives the drawing pass their screen
 * position, scale and text layout. ScreenPlacement supplies the pixels per world unit that turn
 * the layout's world units into pixels.
 */
#include "engine/ui/world_label.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace engine {

void WorldLabel::Enabled() {
    if (Runtime* rt = gameObject()->GetRuntime()) rt->Module<UISystem>().Add(this);
}

void WorldLabel::Disabled() {
    // Uses GetSubsystem, not Module as in Enabled, so disabling a label doesn't create the module.
    if (Runtime* rt = gameObject()->GetRuntime())
        if (auto* ui = rt->GetSubsystem<UISystem>()) ui->Remove(this);
}

void WorldLabel::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("color", color);
    v.Field("alignment", alignment);
    v.Field("outlineColor", outlineColor);
    v.Field("outlineWidth", outlineWidth);
}

bool WorldLabel::ScreenPlacement(const Camera& camera, Vector2& screen, float& pixelsPerUnit) const {
    const Vector3 p = transform().Position();
    const Vector3 s = camera.WorldToScreenPoint(p);
    // Written as a negation so that a NaN depth is rejected too.
    if (!(s.z > camera.nearClipPlane) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    // One world unit along the camera's up, at the label's depth.
    const Vector3 up = camera.WorldToScreenPoint(p + camera.transform().Up());
    // If the label is at (300, 200) and the point one unit up at (300, 280), the result is 80.
    pixelsPerUnit = glm::length(Vector2(up.x - s.x, up.y - s.y));
    screen = {s.x, s.y};
    return std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.f;
}

const TextLayout& WorldLabel::Layout() const {
    TextSettings st;
    st.font = Font::Default(fontStyle);
    st.fontSize = fontSize;
    st.alignment = alignment;
    return layout_.Get(text, {}, st);
}

}  // namespace engine
