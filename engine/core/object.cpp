#include "engine/core/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/rotation.h"

namespace engine {

// The token is shared, so holders can still read it after the object is gone; this is how they
// learn of its death.
Object::~Object() {
    life_->alive = false;
}

// A null object yields an empty Life, not a dead token, so callers must tell the two apart.
Life detail::LifeOfObject(const Object* o) {
    return o ? o->life() : nullptr;
}

std::string detail::ShortTypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : t.name();
    // __cxa_demangle returns a malloc'd buffer, so it needs free, not delete. On failure the
    // pointer is null, which free accepts, and the mangled name is used instead.
    std::free(d);
    // Drop namespaces but keep template arguments readable.
    size_t angle = name.find('<');
    // Searching backwards from the first '<' ignores any "::" inside template arguments:
    // "a::Foo<b::Bar>" becomes "Foo<b::Bar>", not "Bar>".
    size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}

// ---------------------------------------------------------------- Transform

namespace {
uint64_t g_transformVersion = 1;

// Divides per axis and gives 0 where the divisor is nearly zero, so a flattened axis yields no
// infinities: (6, 5, 4) / (2, 0, 4) is (3, 0, 1).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return std::abs(y) < 1e-12f ? 0.f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

const std::string& Transform::Name() const {
    return owner_->Name();
}
void Transform::SetName(std::string name) {
    owner_->SetName(std::move(name));
}

// Stamps come from one counter shared by all transforms, so a later change always has a larger
// stamp than any earlier one, whichever transform it was on. Version() relies on this.
void Transform::Touch() {
    version_ = ++g_transformVersion;
}

uint64_t Transform::LastChange() {
    return g_transformVersion;
}

// Takes the newest stamp on the path to the root, so moving a parent needs no walk over its
// children. With a child stamped 5 and its parent 9, the child reports 9.
uint64_t Transform::Version() const {
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}
Vector3 Transform::LocalEulerAngles() const {
    return math::ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(math::FromEuler(d));
}

// Applied to a point from right to left: scale, rotation, translation, then the parents.
// TransformPoint follows the same order and must be kept in step.
Matrix4 Transform::LocalToWorldMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(Matrix4(1.f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * m : m;
}
Matrix4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}
Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the local part is inverse(parent) * q. Normalizing
    // keeps rounding errors from building up over repeated calls.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
    Touch();
}
Vector3 Transform::EulerAngles() const {
    return math::ToEuler(Rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(math::FromEuler(d));
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}
Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vector3 Transform::Forward() const {
    return Rotation() * kForward;
}
Vector3 Transform::Right() const {
    return Rotation() * kRight;
}
Vector3 Transform::Up() const {
    return Rotation() * kUp;
}
void Transform::SetForward(const Vector3& f) {
    SetRotation(math::LookRotation(f, kUp));
}
void Transform::SetUp(const Vector3& u) {
    float len = glm::length(u);
    // A vector too short to have a direction leaves the rotation as it was.
    if (len <= 1e-5f) return;
    Vector3 to = u / len;
    float d = glm::dot(kUp, to);
    // Pointing almost exactly opposite to kUp, the cross product vanishes and 1 + d nears 0,
    // leaving nothing to normalize. A half turn about kRight is used instead.
    if (d < -0.99999f) {
        SetRotation(math::AngleAxis(180.f, kRight));
        return;
    }
    Vector3 axis = glm::cross(kUp, to);
    // Normalizing (1 + dot, cross) gives the shortest turn from kUp without trigonometry. At 90
    // degrees d is 0 and the axis has length 1, so w becomes 0.707, the cosine of half the angle.
    Quaternion q(1.f + d, axis.x, axis.y, axis.z);
    SetRotation(glm::normalize(q));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // TransformDirection rotates but does not scale, so a Self move covers the length of delta in
    // world units even on a scaled object.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& e, Space relativeTo) {
    Quaternion r = math::FromEuler(e);
    // Multiplying on the right turns about the object's own axes; multiplying the world rotation
    // on the left turns about the world axes.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * Rotation());
    }
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 f = worldPoint - Position();
    if (glm::length(f) <= 1e-5f) return;
    SetRotation(math::LookRotation(f, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation_ * (p * localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}
// Undoes TransformPoint from the root down, and within each level in reverse order: translation,
// rotation, scale. With position 1, scale 2 and no rotation, 5 maps back to (5 - 1) / 2 = 2. An
// axis with zero scale comes back as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(glm::inverse(localRotation_) * (inParent - localPosition_), localScale_);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(Rotation()) * d;
}
// Scales and rotates but leaves out translation, unlike TransformPoint; TransformDirection leaves
// out scale too.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * (v * localScale_);
    return parent_ ? parent_->TransformVector(local) : local;
}

// Counts a transform as its own child, which is why SetParent also refuses to parent an object to
// itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Errorf("cannot parent '{}' under its own descendant '{}'", Name(), parent->Name());
        return;
    }
    // Activity and world pose are read through the parent chain, so they must be taken before the
    // links change.
    bool wasActive = owner_->ActiveInHierarchy();
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    // Both directions of the link change together: the old parent's list loses this entry before
    // the new one gains it, so a child is listed under one parent at a time. A null parent makes
    // this a root and leaves its scene as it is.
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->owner_->scene_ != owner_->scene_)
            owner_->runtime_->MoveToScene(*owner_, *parent_->owner_->scene_);
    }
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * rot : rot);
        localScale_ = parent_ ? SafeDivide(scale, parent_->LossyScale()) : scale;
    }
    Touch();
    // A new parent can switch the object's activity.
    bool nowActive = owner_->ActiveInHierarchy();
    Runtime* rt = owner_->runtime_;
    // Runs only if the effective state flipped, and not for dead objects, inert scenes or while
    // the runtime is deferring.
    if (wasActive != nowActive && owner_->IsAlive() && !owner_->scene_->IsInert() && !rt->Deferred()) {
        if (nowActive) {
            rt->ActivateTree(*owner_);
        } else {
            rt->DeactivateTree(*owner_);
        }
    }
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->IsAlive() && c->Name() == name) return c;
    return nullptr;
}

size_t Transform::SiblingIndex() const {
    if (!parent_) {
        // Roots: order within the scene's roots.
        auto roots = owner_->scene_->RootObjects();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        // A root that is not in its scene's list reports 0, the same as the first root.
        return it == roots.end() ? 0 : static_cast<size_t>(it - roots.begin());
    }
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    // Roots keep their order; only children can be moved.
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // The clamp comes after the erase, so the index refers to the list without this entry. Moving
    // A to 2 in [A, B, C] leaves [B, C], then gives [B, C, A]. SetAsLastSibling passes the full
    // count, 3, and relies on the clamp.
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
    Touch();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size());
}

// ---------------------------------------------------------------- Component

Component::~Component() {
    EndWhileEnabled();
}

// The token is made on first request, so components that never ask for one pay nothing. The
// reference is to the member itself, which EndWhileEnabled empties; copy the Life to keep it
// longer.
const Life& Component::WhileEnabled() {
    if (!whileEnabled_) whileEnabled_ = std::make_shared<LifeToken>();
    return whileEnabled_;
}

void Component::EndWhileEnabled() {
    if (!whileEnabled_) return;
    // Marked dead before being released, because subscribers hold their own copies. The next
    // WhileEnabled() then makes a fresh token.
    whileEnabled_->alive = false;
    whileEnabled_.reset();
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::Name() const {
    return owner_->Name();
}
void Component::SetName(std::string name) {
    owner_->SetName(std::move(name));
}
const std::string& Component::Tag() const {
    return owner_->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

bool Component::IsActiveAndEnabled() const {
    return IsAlive() && enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime* rt = owner_->runtime_;
    // The flag is already stored, so a change made before creation or in an inert scene is
    // remembered without running hooks here.
    if (!IsAlive() || !created_ || owner_->scene_->IsInert()) return;
    // enabledCalled_ keeps the calls paired: no second enable without a disable between them, and
    // no disable for a component that was never enabled, such as one on an inactive object.
    if (enabled && owner_->ActiveInHierarchy() && !enabledCalled_) {
        rt->EnableComponent(*this);
    } else if (!enabled && enabledCalled_) {
        rt->DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner_->runtime_->StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle& handle) {
    owner_->runtime_->StopRoutine(handle);
}
void Component::StopRoutine(const RoutineHandle& handle) {
    owner_->runtime_->StopRoutine(handle);
}
void Component::StopAllRoutines() {
    owner_->runtime_->StopAllRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delay) {
    owner_->runtime_->ScheduleInvoke(*this, operation, delay, -1.f);
}
void Component::InvokeRepeating(std::string_view operation, float first, float period) {
    // A negative period is raised to 0, so it cannot be confused with the -1 that Invoke passes
    // for a call without a period.
    owner_->runtime_->ScheduleInvoke(*this, operation, first, std::max(period, 0.f));
}
void Component::CancelInvoke(std::string_view operation) {
    owner_->runtime_->CancelInvoke(*this, operation);
}
void Component::CancelInvoke() {
    owner_->runtime_->CancelAllInvokes(*this);
}
bool Component::IsInvoking(std::string_view operation) const {
    return owner_->runtime_->IsInvoking(*this, operation);
}
bool Component::IsInvoking() const {
    return owner_->runtime_->IsInvoking(*this);
}

bool Component::CallOperation(std::string_view operation, const OpArg& arg) {
    // type_ is set in Attach, so this cannot be called from a component's constructor.
    const Operation* op = type_->operations.Find(operation);
    if (!op) return false;
    (*op)(*this, arg);
    return true;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Runtime* runtime, Scene* scene, std::string name)
    : runtime_(runtime), scene_(scene), name_(std::move(name)), transform_(this) {
    // The transform is part of the object: one life for both.
    transform_.life_ = life_;
}

GameObject::~GameObject() {
    // Cleared before the components are destroyed, so their destructors already see the object,
    // and the transform sharing its token, as dead.
    life_->alive = false;
    // Components go first: their destructors may still look at the object.
    components_.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = ActiveInHierarchy();
    activeSelf_ = active;
    bool now = ActiveInHierarchy();
    // The object's own flag is kept in every case. Under an inactive parent, switching a child on
    // leaves was and now both false, so nothing is activated until the parent is.
    if (!IsAlive() || scene_->IsInert() || runtime_->Deferred() || was == now) return;
    if (now) {
        runtime_->ActivateTree(*this);
    } else {
        runtime_->DeactivateTree(*this);
    }
}

namespace {
// Only goes up: it counts attachments, not living listeners, so compare it with an earlier reading
// instead of using it as a total.
uint64_t g_contactListenersAdded = 0;
}

uint64_t GameObject::ContactListenersAdded() {
    return g_contactListenersAdded;
}

void GameObject::NoteAttached(const TypeInfo* type) {
    if (type->hooks & (kHookTriggers | kHookCollisions)) ++g_contactListenersAdded;
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
    NoteAttached(type);
    c->owner_ = this;
    c->type_ = type;
    Component& ref = *c;
    components_.push_back(std::move(c));
    runtime_->OnAttached(ref);
}

}  // namespace engine
