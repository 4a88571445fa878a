#include "game/tutorial/pointer_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/scriptable_values.h"

namespace game {

void PointerPanel::Created() { instance.Set(this); }

void PointerPanel::Destroyed() {
    instance.Release(this);
    GameUIPanel::Destroyed();
}

void PointerPanel::PointerPopUp(engine::Transform* target) {
    PointerPanel* p = instance;
    if (!p) return;
    if (engine::RectTransform* r = p->pointer.get()) r->gameObject()->SetActive(true);
    p->st.Get().currentTransform = engine::Ref<engine::Transform>(target);
    p->st.Get().updatePosition = true;
}

void PointerPanel::PointerPopDown() {
    PointerPanel* p = instance;
    if (!p) return;
    p->st.Get().updatePosition = false;
    if (engine::RectTransform* r = p->pointer.get()) r->gameObject()->SetActive(false);
}

namespace {

// The turn about the screen's z axis that brings the up axis onto `dir`.
engine::Quaternion UpTowards(engine::Vector2 dir) {
    const engine::Vector2 d = engine::math::Normalize(dir);
    if (d == engine::Vector2(0.f)) return engine::Quaternion(1.f, 0.f, 0.f, 0.f);
    const float degrees = std::atan2(-d.x, d.y) * 180.f / 3.14159265f;
    return engine::math::AngleAxis(degrees, engine::Vector3(0.f, 0.f, 1.f));
}

}  // namespace

void PointerPanel::LateTick() {
    State& s = st;
    engine::Transform* target = s.currentTransform.get();
    engine::RectTransform* p = pointer.get();
    engine::Camera* cam = engine::Camera::Main();
    if (!target || !s.updatePosition || !p || !cam) return;
    // The screen canvas is laid out in the panel's own units, origin at its centre.
    auto* own = GetComponent<engine::RectTransform>();
    const engine::Vector2 size = own ? own->Size() : engine::Vector2(0.f);
    engine::Vector3 v = cam->WorldToViewportPoint(target->Position());
    const float k = v.z >= 0.f ? 1.f : -1.f;
    engine::Vector2 c((v.x * k - 0.5f) * size.x, (v.y * k - 0.5f) * size.y);
    if (engine::RectTransform* area = pointerArea.get()) {
        const engine::Vector2 half = area->Size() * 0.5f;
        c = glm::clamp(c, -half, half);
    }
    p->transform().SetRotation(UpTowards(-c));
    if (engine::RectTransform* g = PointerGraphics.get()) g->transform().SetRotation(engine::Quaternion(1.f, 0.f, 0.f, 0.f));
    p->SetAnchoredPosition(c);
    const engine::Vector3 me = player ? player->position() : engine::Vector3(0.f);
    const engine::Vector3 at = target->Position() + offset;
    const bool far = std::abs(me.x - at.x) > limitDistance.x || std::abs(me.z - at.z) > limitDistance.y;
    p->gameObject()->SetActive(far);
}

void PointerPanel::Fields(engine::FieldVisitor& v) {
    GameUIPanel::Fields(v);
    v.Field("uICamera", uICamera);
    v.Field("player", player);
    v.Field("pointerArea", pointerArea);
    v.Field("PointerGraphics", PointerGraphics);
    v.Field("pointer", pointer);
    v.Field("limitDistance", limitDistance);
    v.Field("offset", offset);
}

void PointerPanel::PopUpAt(engine::Object* target) {
    if (auto* g = dynamic_cast<engine::GameObject*>(target)) return PointerPopUp(&g->transform());
    if (auto* c = dynamic_cast<engine::Component*>(target)) return PointerPopUp(&c->transform());
    PointerPopUp(dynamic_cast<engine::Transform*>(target));
}

void PointerPanel::Operations(engine::OperationTable& ops) {
    GameUIPanel::Operations(ops);
    ops.Add("PointerPopUp", &PointerPanel::PopUpAt);
    ops.Add("PointerPopDown", &PointerPanel::PopDown);
}

}  // namespace game
