#pragma once
// The one live instance of a manager, kept per runtime. Declared as the
// manager's static `Instance`, it reads like the pointer it holds: null when
// there is none (and without a runtime), so static entry points can do
// nothing then.
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/runtime.h"

namespace game {

template <class T>
class SingleInstance {
public:
    T* get() const {
        T** p = slot_.Find();
        return p ? *p : nullptr;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

    // Makes `self` the instance unless another one lives; a second copy
    // destroys its own scene object and gets false.
    bool Claim(T* self) {
        T* current = get();
        if (current && current != self) {
            engine::Runtime::Get().Destroy(self->gameObject());
            return false;
        }
        slot_.get() = self;
        return true;
    }
    // Makes `self` the instance, in place of any other.
    void Set(T* self) { slot_.get() = self; }
    // Clears the instance only if it is still `self`.
    void Release(const T* self) {
        T** p = slot_.Find();
        if (p && *p == self) *p = nullptr;
    }

private:
    engine::PerWorld<T*> slot_{nullptr};
};

}  // namespace game
