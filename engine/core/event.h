#pragma once
// Multicast, synchronous events. Handlers run in subscription order; a raise
// walks a snapshot, so handlers may subscribe or unsubscribe while it runs.
// A handler bound to a destroyed scene thing is never called.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    Event() = default;
    // Copies (template copies, value copies) start with no subscribers.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // A bound member: removable by naming the same object and member again.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Add(C* target, M method) {
        Handler h;
        h.life = detail::MaybeLife(target);
        h.hasLife = h.life != nullptr;
        h.object = target;
        h.key = KeyOf(method);
        h.fn = [target, method](Args... a) { (target->*method)(a...); };
        handlers_.push_back(std::make_shared<Handler>(std::move(h)));
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Remove(C* target, M method) { RemoveWhere(static_cast<const void*>(target), KeyOf(method)); }

    // A free function: removable by naming it again.
    void Add(void (*fn)(Args...)) {
        Handler h;
        h.object = reinterpret_cast<const void*>(fn);
        h.fn = fn;
        handlers_.push_back(std::make_shared<Handler>(std::move(h)));
    }
    void Remove(void (*fn)(Args...)) { RemoveWhere(reinterpret_cast<const void*>(fn), {}); }

    // Any callable; `owner` (optional) ties its life to a scene thing. Returns
    // an id to remove it with.
    template <class F>
    int Subscribe(F&& f, const Object* owner = nullptr) {
        Handler h;
        h.id = ++nextId_;
        if (owner) h.life = detail::LifeOfObject(owner);
        h.hasLife = owner != nullptr;
        h.fn = std::forward<F>(f);
        handlers_.push_back(std::make_shared<Handler>(std::move(h)));
        return h.id;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h->id == id; });
    }

    void Clear() { handlers_.clear(); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) {
            if (h->hasLife && !(h->life && h->life->alive)) continue;
            h->fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    struct Handler {
        Life life;
        bool hasLife = false;
        const void* object = nullptr;
        Key key;
        int id = 0;
        std::function<void(Args...)> fn;
    };
    template <class M>
    static Key KeyOf(M m) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &m, sizeof(M));
        return k;
    }
    void RemoveWhere(const void* object, const Key& key) {
        // Like removing a delegate: the last matching subscription goes.
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if ((*it)->id == 0 && (*it)->object == object && (*it)->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<std::shared_ptr<Handler>> handlers_;
    int nextId_ = 0;
};

}  // namespace engine
