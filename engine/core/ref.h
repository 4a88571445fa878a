#pragma once
// Generational handles between scene things. A Ref reads as empty once its
// target is destroyed, so nothing keeps a dangling pointer across frames.
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

struct LifeToken {
    bool alive = true;
};
using Life = std::shared_ptr<LifeToken>;

namespace detail {
Life LifeOfObject(const Object* o);
template <class T>
Life LifeOf(const T* p) {
    if (!p) return nullptr;
    if constexpr (requires { p->life(); }) {
        return p->life();
    } else if constexpr (std::is_polymorphic_v<T>) {
        // Interfaces: the concrete class is also an Object.
        return LifeOfObject(dynamic_cast<const Object*>(p));
    } else {
        static_assert(sizeof(T) == 0, "Ref<T> needs a scene thing or an interface of one");
    }
}
// Like LifeOf, but a thing that is not a scene thing simply has no life.
template <class T>
Life MaybeLife(const T* p) {
    if constexpr (std::is_base_of_v<Object, T> || requires { p->life(); }) {
        return LifeOf(p);
    } else if constexpr (std::is_polymorphic_v<T>) {
        return p ? LifeOfObject(dynamic_cast<const Object*>(p)) : nullptr;
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(detail::LifeOf(p)), ptr_(life_ ? p : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : life_(o.life_), ptr_(o.ptr_) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferenced an empty or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // The pointer even if its target is gone: an identity for lookups only.
    T* Unchecked() const { return ptr_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_ && a.life_ == b.life_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend bool operator<(const Ref& a, const Ref& b) { return std::less<T*>()(a.ptr_, b.ptr_); }

private:
    template <class U>
    friend class Ref;
    Life life_;
    T* ptr_ = nullptr;
};

template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<T*>()(r.Unchecked()); }
};
