#pragma once
// Multicast, synchronous events. Handlers run in subscription order; a raise
// walks the handlers present when it started, so handlers may subscribe or
// unsubscribe while it runs (one removed meanwhile still runs in that raise,
// one added meanwhile waits for the next). A handler bound to a destroyed
// scene thing, or whose owner token has died, is never called and is erased.
// Raising allocates nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/inline_function.h"
#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    Event() = default;
    // Copies (template copies, value copies) start with no subscribers.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&& o) noexcept : handlers_((o.Abandon(), std::move(o.handlers_))), nextId_(o.nextId_) {}
    Event& operator=(Event&& o) noexcept {
        if (this != &o) {
            Abandon();
            o.Abandon();
            handlers_ = std::move(o.handlers_);
            nextId_ = o.nextId_;
        }
        return *this;
    }
    ~Event() { Abandon(); }

    // A bound member: removable by naming the same object and member again,
    // and undone when `target` (a scene thing) is destroyed.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Add(C* target, M method) { Add(target, method, Life{}); }
    // The same, also undone when `owner` dies: a component's life() when it
    // binds another thing's member, or its WhileEnabled() token.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Add(C* target, M method, const Life& owner) {
        auto h = std::make_unique<Handler>();
        h->life = detail::MaybeLife(target);
        h->hasLife = h->life != nullptr;
        h->owner = owner;
        h->hasOwner = owner != nullptr;
        h->object = target;
        h->key = KeyOf(method);
        h->fn = [target, method](Args... a) { (target->*method)(a...); };
        Append(std::move(h));
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void Remove(C* target, M method) { RemoveWhere(static_cast<const void*>(target), KeyOf(method)); }

    // A free function: removable by naming it again.
    void Add(void (*fn)(Args...)) {
        auto h = std::make_unique<Handler>();
        h->object = reinterpret_cast<const void*>(fn);
        h->fn = fn;
        Append(std::move(h));
    }
    void Remove(void (*fn)(Args...)) { RemoveWhere(reinterpret_cast<const void*>(fn), {}); }

    // Any callable; `owner` (optional) ties its life to a scene thing. Returns
    // an id to remove it with.
    template <class F>
    int Subscribe(F&& f, const Object* owner = nullptr) {
        return Subscribe(std::forward<F>(f), owner ? detail::LifeOfObject(owner) : Life{}, owner != nullptr);
    }
    // Tied to a token instead (see Add).
    template <class F>
    int Subscribe(F&& f, const Life& owner) {
        return Subscribe(std::forward<F>(f), owner, true);
    }
    void Unsubscribe(int id) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i]->id == id && !handlers_[i]->removed) return Drop(i);
    }

    void Clear() {
        if (!raising_) {
            handlers_.clear();
            return;
        }
        for (auto& h : handlers_) MarkRemoved(*h);
    }
    bool HasSubscribers() const {
        return std::any_of(handlers_.begin(), handlers_.end(), [](const auto& h) { return Live(*h); });
    }
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return Live(*h); }));
    }

    void Invoke(Args... args) const {
        Raise frame{raising_, ++raiseSeq_};
        RaiseScope scope(*this, frame);
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            Handler& h = *handlers_[i];
            if (h.removed && h.removedAt < frame.seq) continue;
            if (!Alive(h)) {
                // Gone for good: erased once no raise is walking the list.
                MarkRemoved(h);
                continue;
            }
            h.fn(args...);
            if (frame.gone) return;  // a handler destroyed this event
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
        Life owner;
        bool hasOwner = false;
        const void* object = nullptr;
        Key key;
        int id = 0;
        // Removed while a raise was walking the list; raises that started
        // before (seq <= removedAt) still call it.
        bool removed = false;
        uint64_t removedAt = 0;
        InlineFunction<void(Args...), 48> fn;

        // Subscriptions come and go all through play.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
    };
    // One per raise under way, innermost first.
    struct Raise {
        Raise* outer;
        uint64_t seq;
        bool gone = false;
    };
    struct RaiseScope {
        const Event& e;
        Raise& frame;
        RaiseScope(const Event& ev, Raise& f) : e(ev), frame(f) { e.raising_ = &frame; }
        ~RaiseScope() {
            if (frame.gone) return;
            e.raising_ = frame.outer;
            if (!e.raising_ && e.removedPending_) e.Compact();
        }
    };

    template <class M>
    static Key KeyOf(M m) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &m, sizeof(M));
        return k;
    }
    static bool Alive(const Handler& h) {
        if (h.hasLife && !(h.life && h.life->alive)) return false;
        return !h.hasOwner || (h.owner && h.owner->alive);
    }
    static bool Live(const Handler& h) { return !h.removed && Alive(h); }

    template <class F>
    int Subscribe(F&& f, const Life& owner, bool hasOwner) {
        auto h = std::make_unique<Handler>();
        h->id = ++nextId_;
        h->owner = owner;
        h->hasOwner = hasOwner;
        h->fn = std::forward<F>(f);
        int id = h->id;
        Append(std::move(h));
        return id;
    }
    void Append(std::unique_ptr<Handler> h) {
        // Handlers whose owners died without a raise to notice pile up in
        // events that are seldom raised: sweep when the list has doubled.
        if (!raising_ && handlers_.size() >= sweepAt_) {
            std::erase_if(handlers_, [](const auto& x) { return !Live(*x); });
            sweepAt_ = std::max<size_t>(kMinSweep, 2 * handlers_.size());
        }
        handlers_.push_back(std::move(h));
    }
    void MarkRemoved(Handler& h) const {
        if (h.removed) return;
        h.removed = true;
        h.removedAt = raiseSeq_;
        removedPending_ = true;
    }
    void Drop(size_t i) {
        if (raising_) {
            MarkRemoved(*handlers_[i]);
        } else {
            handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    void Compact() const {
        std::erase_if(handlers_, [](const auto& h) { return h->removed; });
        removedPending_ = false;
    }
    void RemoveWhere(const void* object, const Key& key) {
        // Like removing a delegate: the last matching subscription goes.
        for (size_t i = handlers_.size(); i-- > 0;) {
            const Handler& h = *handlers_[i];
            if (!h.removed && h.id == 0 && h.object == object && h.key == key) return Drop(i);
        }
    }
    void Abandon() {
        for (Raise* r = raising_; r; r = r->outer) r->gone = true;
        raising_ = nullptr;
    }

    static constexpr size_t kMinSweep = 8;
    // Mutable: a raise is a const operation that tidies up after itself.
    mutable std::vector<std::unique_ptr<Handler>> handlers_;
    mutable Raise* raising_ = nullptr;
    mutable uint64_t raiseSeq_ = 0;
    mutable bool removedPending_ = false;
    size_t sweepAt_ = kMinSweep;
    int nextId_ = 0;
};

}  // namespace engine
