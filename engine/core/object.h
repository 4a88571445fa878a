#pragma once
// Scene objects, their transforms and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Runtime;
class FieldVisitor;
class Collider;
struct Collision;
class RenderTexture;
class Routine;
class RoutineHandle;

// Anything a Ref can point at: scene objects, components, assets.
class Object {
public:
    Object() = default;
    // A copy is a new thing with a life of its own.
    Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    const Life& life() const { return life_; }
    bool IsAlive() const { return life_->alive; }

    virtual const std::string& Name() const = 0;
    virtual void SetName(std::string name) = 0;

protected:
    Life life_ = std::make_shared<LifeToken>();
};

enum class Space { Self, World };

// Part of its object: it shares the object's life and name.
class Transform final : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    const std::string& Name() const override;
    void SetName(std::string name) override;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    // Local Euler angles in degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    // World scale as the product of the chain's local scales (ignores shear).
    Vector3 LossyScale() const;

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void SetForward(const Vector3& f);
    void SetUp(const Vector3& u);

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = kUp);
    void LookAt(const Transform& target, const Vector3& worldUp = kUp) { LookAt(target.Position(), worldUp); }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    Transform* Parent() const { return parent_; }
    // Keeps the world pose by default; with `worldPositionStays` false keeps
    // the local values. A parent in another scene moves this object there.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    // Room for `n` children, for a parent that will gather many in play (a pool).
    void ReserveChildren(size_t n) { children_.reserve(n); }
    // First direct child with the name.
    Transform* Find(std::string_view name) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    // Bumped on every change of this transform or a parent; renderers and
    // physics use it to skip unchanged objects.
    uint64_t Version() const;
    // Bumped by every change of any transform: one look tells whether
    // anything moved since a moment.
    static uint64_t LastChange();

private:
    friend class GameObject;
    friend class Runtime;
    void Touch();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    uint64_t version_ = 1;
};

// Bits of the hooks a component type overrides; the runtime keeps one list
// per frame hook so that idle components cost nothing.
enum HookBits : uint32_t {
    kHookTick = 1u << 0,
    kHookPhysicsTick = 1u << 1,
    kHookLateTick = 1u << 2,
    kHookAppPaused = 1u << 3,
    kHookAppFocused = 1u << 4,
    kHookAppQuitting = 1u << 5,
    kHookRenderedImage = 1u << 6,
    // Any of the trigger callbacks; any of the collision callbacks.
    kHookTriggers = 1u << 7,
    kHookCollisions = 1u << 8,
};

// What the engine knows of a component or asset class.
struct TypeInfo {
    std::string name;
    uint32_t hooks = 0;
    OperationTable operations;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
};

template <class T>
const TypeInfo& TypeInfoFor();

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    // The component class's own registration (name, hooks, operations). Not named
    // Type(): game classes use that for the item type they handle.
    const TypeInfo& ClassInfo() const { return *type_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Hooks. Override the ones you need (publicly).
    virtual void Created() {}
    virtual void Started() {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void Tick() {}
    virtual void PhysicsTick() {}
    virtual void LateTick() {}
    virtual void Destroyed() {}
    virtual void AppPaused(bool) {}
    virtual void AppFocused(bool) {}
    virtual void AppQuitting() {}
    virtual void TriggerEntered(Collider&) {}
    virtual void TriggerStayed(Collider&) {}
    virtual void TriggerExited(Collider&) {}
    virtual void CollisionEntered(const Collision&) {}
    virtual void CollisionStayed(const Collision&) {}
    virtual void CollisionExited(const Collision&) {}
    // Rendered-image hook of a camera's object: draw `source` into `destination`.
    // Returns false when it did nothing (the image passes through).
    virtual bool RenderedImage(RenderTexture&, RenderTexture&) { return false; }

    virtual void Fields(FieldVisitor&) {}

    // A dormant copy is being put into play (Runtime::Awaken): what a copy
    // constructor numbers by order of creation is numbered again here, so
    // the copy ranks as made now. Runs before any hook of the copy.
    virtual void Renumber() {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // Into the caller's list (cleared first); see GameObject.
    template <class T>
    size_t GetComponents(std::vector<T*>& results) const;
    template <class T>
    size_t GetComponentsInChildren(std::vector<T*>& results, bool includeInactive = false) const;

    // Timed routines (see routine.h).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls of this component's operations by name.
    void Invoke(std::string_view operation, float delay);
    void InvokeRepeating(std::string_view operation, float first, float period);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;
    // Calls an operation now; false when the type has no such operation.
    bool CallOperation(std::string_view operation, const OpArg& arg = {});

    bool WasCreated() const { return created_; }
    bool WasStarted() const { return started_; }

    // A token that dies when this component is next disabled (or destroyed):
    // handlers subscribed with it in Enabled() are undone without a word in
    // Disabled(). See Event::Add.
    const Life& WhileEnabled();

private:
    friend class GameObject;
    friend class Runtime;
    void EndWhileEnabled();
    GameObject* owner_ = nullptr;
    Life whileEnabled_;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // Enabled() ran and Disabled() has not yet
};

class GameObject final : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    Runtime* GetRuntime() const { return runtime_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), &TypeInfoFor<T>());
        return raw;
    }
    // Adds a component made from its registered type (content loading).
    Component* AddComponent(std::unique_ptr<Component> c, const TypeInfo& type) {
        Component* raw = c.get();
        Attach(std::move(c), &type);
        return raw;
    }

    // By class or by interface; destroyed components are skipped.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Into the caller's list (cleared first), which keeps its capacity from
    // call to call: for code that asks every frame. Returns the count.
    template <class T>
    size_t GetComponents(std::vector<T*>& results) const {
        results.clear();
        AppendComponents(results);
        return results.size();
    }
    // Self, then ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Self, then descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        for (Transform* ch : transform_.Children()) {
            GameObject* g = ch->gameObject();
            if (!g->IsAlive()) continue;
            if (auto* c = g->GetComponentInChildren<T>(includeInactive)) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Into the caller's list (cleared first); returns the count.
    template <class T>
    size_t GetComponentsInChildren(std::vector<T*>& results, bool includeInactive = false) const {
        results.clear();
        CollectInChildren<T>(results, includeInactive);
        return results.size();
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // Counts components added anywhere that override a trigger or collision
    // hook: physics skips pairs nobody hears and looks again when it changes.
    static uint64_t ContactListenersAdded();

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(Runtime* runtime, Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> c, const TypeInfo* type);
    // What attaching a component of this type counts.
    static void NoteAttached(const TypeInfo* type);
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!IsAlive() || (!includeInactive && !ActiveInHierarchy())) return;
        AppendComponents(out);
        for (Transform* ch : transform_.Children())
            ch->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    Runtime* runtime_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
size_t Component::GetComponents(std::vector<T*>& results) const {
    return owner_->GetComponents(results);
}
template <class T>
size_t Component::GetComponentsInChildren(std::vector<T*>& results, bool includeInactive) const {
    return owner_->GetComponentsInChildren(results, includeInactive);
}

namespace detail {
std::string ShortTypeName(const std::type_info& t);

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Tick), void (Component::*)()>) m |= kHookTick;
    if constexpr (!std::is_same_v<decltype(&T::PhysicsTick), void (Component::*)()>) m |= kHookPhysicsTick;
    if constexpr (!std::is_same_v<decltype(&T::LateTick), void (Component::*)()>) m |= kHookLateTick;
    if constexpr (!std::is_same_v<decltype(&T::AppPaused), void (Component::*)(bool)>) m |= kHookAppPaused;
    if constexpr (!std::is_same_v<decltype(&T::AppFocused), void (Component::*)(bool)>) m |= kHookAppFocused;
    if constexpr (!std::is_same_v<decltype(&T::AppQuitting), void (Component::*)()>) m |= kHookAppQuitting;
    if constexpr (!std::is_same_v<decltype(&T::RenderedImage),
                                  bool (Component::*)(RenderTexture&, RenderTexture&)>)
        m |= kHookRenderedImage;
    if constexpr (!std::is_same_v<decltype(&T::TriggerEntered), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::TriggerStayed), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::TriggerExited), void (Component::*)(Collider&)>)
        m |= kHookTriggers;
    if constexpr (!std::is_same_v<decltype(&T::CollisionEntered), void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::CollisionStayed), void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::CollisionExited), void (Component::*)(const Collision&)>)
        m |= kHookCollisions;
    return m;
}
}  // namespace detail

// Built once per type on first use. A type declares its operations with
// `static void Operations(OperationTable& ops)` (calling its base's first).
template <class T>
const TypeInfo& TypeInfoFor() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = detail::ShortTypeName(typeid(T));
        if constexpr (std::is_base_of_v<Component, T>) {
            i.hooks = detail::HookMaskOf<T>();
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                i.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            }
            if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
                i.clone = [](const Component& c) -> std::unique_ptr<Component> {
                    return std::make_unique<T>(static_cast<const T&>(c));
                };
            }
        }
        if constexpr (requires(OperationTable & o) { T::Operations(o); }) T::Operations(i.operations);
        return i;
    }();
    return info;
}

}  // namespace engine
