#pragma once
// A static whose value lives per runtime: declared once (usually as a static
// member, keeping the accessor's name), read and written through the current
// runtime's WorldState. Every runtime starts from the declared initial value.
//
// PerWorld values last as long as their runtime (the run: counters, the
// lifecycle's signals, objects that outlive scenes). PerScene values belong
// to the scenes that are loaded: they go back to the declared value whenever
// the runtime replaces its scenes, after the old ones are torn down and
// before the new one is made (registries of scene things, so that a world
// loaded again in the same run starts as it does in a fresh one).
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/core/world_state.h"

namespace engine {

template <class T, WorldState::Lifetime L>
class WorldValue {
public:
    WorldValue() = default;
    explicit WorldValue(T initial) : initial_(std::move(initial)) {}
    WorldValue(const WorldValue&) = delete;
    WorldValue& operator=(const WorldValue&) = delete;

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
        if (index_ == kUnassigned) index_ = WorldState::NewSlotIndex(L);
        return &w->Slot<T>(L, index_, [this] { return initial_; });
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
    requires std::assignable_from<T&, U&&> WorldValue& operator=(U&& value) {
        get() = std::forward<U>(value);
        return *this;
    }

    template <class U>
    requires(!std::is_same_v<U, WorldValue>) && requires(const T& t, const U& u) { t == u; }
    friend bool operator==(const WorldValue& a, const U& b) { return a.get() == b; }

private:
    static constexpr size_t kUnassigned = static_cast<size_t>(-1);
    T initial_{};
    mutable size_t index_ = kUnassigned;
};

template <class T>
using PerWorld = WorldValue<T, WorldState::Lifetime::Run>;
template <class T>
using PerScene = WorldValue<T, WorldState::Lifetime::Scene>;

}  // namespace engine
