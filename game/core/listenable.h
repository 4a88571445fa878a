#pragma once
// The listening half of an event that its holder raises itself (resources,
// game events, panel callbacks): every way to subscribe that engine::Event
// offers, under one pair of names.
#include <utility>

#include "engine/core/event.h"

namespace game {

template <class... Args>
class Listenable {
public:
    // A bound member (undone when its target is destroyed; an owner token may
    // follow) or a free function; any other callable (an owner may follow)
    // gives back the id that removes it.
    template <class... A>
    auto RegisterListener(A&&... a) {
        if constexpr (requires { listener.Add(std::forward<A>(a)...); }) {
            listener.Add(std::forward<A>(a)...);
        } else {
            return listener.Subscribe(std::forward<A>(a)...);
        }
    }
    // By naming the member or function again, or by id.
    template <class... A>
    void UnRegisterListener(A&&... a) {
        if constexpr (requires { listener.Remove(std::forward<A>(a)...); }) {
            listener.Remove(std::forward<A>(a)...);
        } else {
            listener.Unsubscribe(std::forward<A>(a)...);
        }
    }
    bool HasListeners() const { return listener.HasSubscribers(); }

protected:
    engine::Event<Args...> listener;
};

// For static accessors that forward to an instance that may be missing:
// nothing happens then (and a callable gets id 0).
template <class Holder, class... A>
auto RegisterOn(Holder* holder, A&&... a) {
    using Result = decltype(holder->RegisterListener(std::forward<A>(a)...));
    if (!holder) return Result();
    return holder->RegisterListener(std::forward<A>(a)...);
}
template <class Holder, class... A>
void UnRegisterOn(Holder* holder, A&&... a) {
    if (holder) holder->UnRegisterListener(std::forward<A>(a)...);
}

}  // namespace game
