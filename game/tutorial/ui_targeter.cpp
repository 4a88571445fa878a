#include "game/tutorial/ui_targeter.h"

#include <cmath>

#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {

void UITargeter::Created() {
    State& s = st;
    s.cam = engine::Ref<engine::Camera>(engine::Camera::Main());
    if (engine::RectTransform* r = parentCanvas.get()) s.canvasSize = r->Size();
    s.group = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
}

float UITargeter::Alpha() const {
    const engine::CanvasGroup* g = st.Get().group.get();
    return g ? g->alpha : 1.f;
}

void UITargeter::Activate(engine::Transform* t) {
    st.Get().target = engine::Ref<engine::Transform>(t);
    gameObject()->SetActive(true);
    UpdateMarker();
}

void UITargeter::Deactive() {
    gameObject()->SetActive(false);
    st.Get().target = {};
}

engine::Vector3 UITargeter::EdgePoint(engine::Vector3 s, engine::Vector2 size) {
    const float w = size.x, h = size.y;
    const engine::Vector3 u = engine::math::Normalize(engine::Vector3(s.x, s.y, 0.f));
    // cos of the angle to the up axis; 1 for the zero vector.
    const float cosTheta = glm::length(u) > 0.f ? u.y : 1.f;
    return 0.8f * engine::Vector3(u.x * w / 2.f, u.y * w / 2.f + (h / 2.f - w / 2.f) * cosTheta, u.z * w / 2.f);
}

float UITargeter::PointingAngle(engine::Vector3 s, engine::Vector3 p) {
    const engine::Vector3 d = engine::math::Normalize(s - p);
    return engine::math::SignedAngle(d, engine::kUp, engine::Vector3(0.f, 0.f, -1.f));
}

void UITargeter::UpdateMarker() {
    State& s = st;
    engine::Transform* t = s.target.get();
    if (!t) return;
    if (!s.cam) s.cam = engine::Ref<engine::Camera>(engine::Camera::Main());
    engine::Camera* cam = s.cam.get();
    if (!cam) return;
    if (s.canvasSize == engine::Vector2(0.f))
        if (engine::RectTransform* r = parentCanvas.get()) s.canvasSize = r->Size();
    const engine::Vector3 v = cam->WorldToViewportPoint(t->Position());
    const bool behind = v.z <= 0.f;
    const bool onScreen = !behind && v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f;
    if (engine::CanvasGroup* g = s.group.get()) g->SetAlpha(onScreen ? 0.f : 1.f);
    if (onScreen) return;
    const float w = s.canvasSize.x, h = s.canvasSize.y;
    engine::Vector3 canvasPoint(v.x * w - w / 2.f, v.y * h - h / 2.f, 0.f);
    if (behind) {
        // Behind the camera the projection comes out mirrored through the
        // centre, and may land on screen: point the other way, from well
        // outside the screen; straight behind reads as below.
        engine::Vector3 away = -canvasPoint;
        if (glm::length(away) < 1e-3f * (w + h)) away = engine::Vector3(0.f, -1.f, 0.f);
        canvasPoint = engine::math::Normalize(away) * (w + h);
    }
    const engine::Vector3 p = EdgePoint(canvasPoint, s.canvasSize);
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({p.x, p.y});
    else
        transform().SetLocalPosition(p);
    if (engine::Transform* r = rotator.get())
        r->SetLocalRotation(engine::math::AngleAxis(PointingAngle(canvasPoint, p), engine::Vector3(0.f, 0.f, 1.f)));
}

void UITargeter::Fields(engine::FieldVisitor& v) {
    v.Field("rotator", rotator);
    v.Field("parentCanvas", parentCanvas);
}

}  // namespace game
