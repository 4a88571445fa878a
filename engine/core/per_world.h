#pragma once
// A static whose value lives per runtime: declared once (usually as a static
// member, keeping the accessor's name), read and written through the current
// runtime's WorldState. Every runtime starts from the declared initial value.
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/world_state.h"

namespace engine {

template <class T>
class PerWorld {
public:
    PerWorld() = default;
    explicit PerWorld(T initial) : initial_(std::move(initial)) {}
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    // The current runtime's value; there must be a runtime.
    T& get() const {
        T* v = Find();
        if (!v) throw std::logic_error("per-world state needs a current runtime");
        return *v;
    }
    // Null without a current runtime.
    T* Find() const {
        WorldState* w = WorldState::Current();
        if (!w) return nullptr;
        if (index_ == kUnassigned) index_ = WorldState::NewSlotIndex();
        return &w->Slot<T>(index_, [this] { return initial_; });
    }

    operator T&() const { return get(); }
    T& operator*() const { return get(); }
    // A per-world pointer reads like the pointer itself.
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) {
            return get();
        } else {
            return &get();
        }
    }
    template <class U>
    requires std::assignable_from<T&, U&&> PerWorld& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }

    template <class U>
    requires(!std::is_same_v<U, PerWorld>) && requires(const T& t, const U& u) { t == u; }
    friend bool operator==(const PerWorld& a, const U& b) { return a.get() == b; }

private:
    static constexpr size_t kUnassigned = static_cast<size_t>(-1);
    T initial_{};
    mutable size_t index_ = kUnassigned;
};

}  // namespace engine
