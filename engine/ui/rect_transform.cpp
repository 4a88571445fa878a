/*
 * Turns anchors, pivot, anchored position and size delta into a rect around the pivot and a local
 * position for the object's Transform. Rect() and LocalPivotPosition() climb the parent chain for
 * the parent's rect, while RectIn and LocalPivotPositionIn take a known one and hold the actual
 * maths. SyncTransformIn works both ways: it first adopts a move made on the Transform, then
 * writes the computed position back, using written_ to tell the two apart. A screen canvas on the
 * same object replaces all this with its own rect and transform.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_internal.h"

namespace engine {

namespace {
bool Finite(const Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// Until the first sync synced_ is false, so the fields decide the position and the Transform's own
// x and y are not taken for a move.
void RectTransform::Created() {
    SyncTransform();
}

void RectTransform::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
}

// A screen canvas is reached through the RectTransform on its object. Rect() and this method call
// each other up the tree until a canvas, or a parent without a RectTransform, ends the climb.
engine::Rect RectTransform::ParentRect() const {
    Transform* parent = transform().Parent();
    if (!parent) return {};
    if (auto* rt = detail::Find<RectTransform>(*parent->gameObject())) return rt->Rect();
    return {};
}

engine::Rect RectTransform::Rect() const {
    if (auto* c = detail::Find<Canvas>(*gameObject()); c && c->IsScreenCanvas()) return c->CanvasRect();
    return RectIn(ParentRect());
}

// Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 and pivot 0.25 give a width of 780 and an
// x of -195.
engine::Rect RectTransform::RectIn(const engine::Rect& p) const {
    if (auto* c = detail::Find<Canvas>(*gameObject()); c && c->IsScreenCanvas()) return c->CanvasRect();
    const Vector2 span = (anchorMax - anchorMin) * p.Size();
    Vector2 size = span + sizeDelta;
    Vector2 pv = pivot;
    if (!Finite(size) || !Finite(pv)) {
        // The flag is shared with LocalPivotPositionIn, so one report from either silences both
        // and a bad element does not fill the log every pass.
        if (!reportedBad_) {
            Log::Errorf("RectTransform '{}': size or pivot is not a number; using a zero rect", Name());
            reportedBad_ = true;
        }
        size = Vector2(0.f);
        pv = Vector2(0.5f);
    }
    size = glm::max(size, Vector2(0.f));
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Vector2 RectTransform::LocalPivotPosition() const {
    return LocalPivotPositionIn(ParentRect());
}

// In a parent running from -400 to 400, anchors 0 to 1 and pivot 0.25 put the reference point at
// -200; an anchoredPosition of 10 makes that -190.
Vector2 RectTransform::LocalPivotPositionIn(const engine::Rect& p) const {
    const Vector2 aMin = p.Min() + anchorMin * p.Size();
    const Vector2 aMax = p.Min() + anchorMax * p.Size();
    Vector2 ref = aMin + (aMax - aMin) * pivot;
    Vector2 pos = ref + anchoredPosition;
    if (!Finite(pos)) {
        if (!reportedBad_) {
            Log::Errorf("RectTransform '{}': position is not a number; using the anchor point", Name());
            reportedBad_ = true;
        }
        pos = Finite(ref) ? ref : Vector2(0.f);
    }
    return pos;
}

void RectTransform::SyncTransform() {
    if (auto* c = detail::Find<Canvas>(*gameObject()); c && c->IsScreenCanvas()) {
        c->UpdateTransform();
        return;
    }
    SyncTransformIn(ParentRect());
}

void RectTransform::SyncTransformIn(const engine::Rect& parent) {
    if (auto* c = detail::Find<Canvas>(*gameObject()); c && c->IsScreenCanvas()) {
        c->UpdateTransform();
        return;
    }
    Transform& t = transform();
    const Vector3 lp = t.LocalPosition();
    // A local position that differs from written_ was set by someone else. With the reference
    // point at 100 and anchoredPosition 20, written_ is 120; a move to 150 gives 150 - (120 - 20)
    // = 50. A non-finite position is not adopted and gets overwritten below.
    if (synced_ && (lp.x != written_.x || lp.y != written_.y) && std::isfinite(lp.x) && std::isfinite(lp.y)) {
        // Moved through its Transform: that is the new anchored position.
        anchoredPosition = Vector2(lp.x, lp.y) - (LocalPivotPositionIn(parent) - anchoredPosition);
    }
    const Vector2 p = LocalPivotPositionIn(parent);
    written_ = p;
    synced_ = true;
    if (p.x != lp.x || p.y != lp.y) t.SetLocalPosition({p.x, p.y, lp.z});
}

// The local position is included so that a move through the Transform also counts as a change. A
// default LaidOut has valid false and so never equals this snapshot.
RectTransform::LaidOut RectTransform::Inputs(const engine::Rect& parent) const {
    const Vector3 lp = transform().LocalPosition();
    return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, parent, {lp.x, lp.y}, true};
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    SyncTransform();  // adopt a pending Transform move first, so this one wins
    anchoredPosition = p;
    SyncTransform();
}

void RectTransform::SetSizeDelta(const Vector2& s) {
    SyncTransform();
    sizeDelta = s;
    SyncTransform();
}

// The first sync converts a pending move with the old anchors. anchoredPosition is then kept, so
// the element shifts along with its reference point.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    SyncTransform();
    anchorMin = min;
    anchorMax = max;
    SyncTransform();
}

void RectTransform::SetPivot(const Vector2& p) {
    SyncTransform();
    pivot = p;
    SyncTransform();
}

// Size is span plus sizeDelta, so asking for 300 across a full 800 span stores -500. The result
// holds for the parent's present size; a stretched element still follows later changes.
void RectTransform::SetSize(const Vector2& size) {
    const Vector2 span = (anchorMax - anchorMin) * ParentRect().Size();
    SetSizeDelta(size - span);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const engine::Rect r = Rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0.f}), t.TransformPoint({r.x, r.y + r.height, 0.f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.f}),
            t.TransformPoint({r.x + r.width, r.y, 0.f})};
}

Vector3 RectTransform::WorldPosition() const {
    return transform().Position();
}

Vector3 RectTransform::WorldScale() const {
    return transform().LossyScale();
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    // A squashed element covers nothing (the inverse would fold the screen onto it).
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        const Vector3 s = t->LocalScale();
        // Written as a negated test so that a NaN scale is rejected too.
        if (!(std::abs(s.x) > 1e-6f && std::abs(s.y) > 1e-6f)) return false;
    }
    const Vector3 local = transform().InverseTransformPoint({screen.x, screen.y, 0.f});
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    const engine::Rect r = Rect();
    if (r.width <= 0.f || r.height <= 0.f) return false;
    return r.Contains({local.x, local.y});
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on to the root and overwrites earlier finds, so the outermost canvas decides,
    // even when a nested one is closer.
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* c = detail::Find<Canvas>(*t->gameObject())) found = c;
    return found && found->IsScreenCanvas() ? found : nullptr;
}

}  // namespace engine
