#pragma once
// Timed routines: C++20 coroutines owned by a component. The first segment
// runs inside StartRoutine; each co_await suspends until its condition holds.
//
//   Routine Blink() { co_await Seconds(0.5f); SetVisible(false); }
//   StartRoutine(Blink());
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/block_pool.h"
#include "engine/core/inline_function.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class Runtime;
struct AsyncOperation;
class Routine;

namespace detail {
enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Async, Child };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    Life ownerLife;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    uint64_t waitFrame = 0;  // frame in which the wait began
    InlineFunction<bool()> until;
    std::shared_ptr<AsyncOperation> async;
    std::shared_ptr<RoutineState> child;
    std::weak_ptr<RoutineState> parent;
    bool running = false;   // inside resume right now
    bool finished = false;  // ended or stopped
    bool stopRequested = false;
};
}  // namespace detail

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    // Stays true after the routine ends, until the holder clears it.
    explicit operator bool() const { return state_ != nullptr; }
    bool IsRunning() const { return state_ && !state_->finished; }
    void Reset() { state_.reset(); }
    const std::shared_ptr<detail::RoutineState>& State() const { return state_; }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }

private:
    std::shared_ptr<detail::RoutineState> state_;
};

// Waits. Game-time seconds follow the time scale; RealSeconds do not.
struct Seconds {
    float seconds;
};
struct RealSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct Until {
    InlineFunction<bool()> condition;
};
struct While {
    InlineFunction<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state =
            std::allocate_shared<detail::RoutineState>(BlockAllocator<detail::RoutineState>{});

        // Frames come from the block pool: routines start all through play.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body must not run before StartRoutine has filled in owner and handle.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Keeps the finished frame in place so that done() can be asked and the frame destroyed
        // explicitly.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        auto await_transform(W w) {
            return Waiter<W>{state.get(), std::move(w)};
        }
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine frame over to the scheduler.
    std::shared_ptr<detail::RoutineState> StateOf() const {
        return handle_ ? handle_.promise().state : nullptr;
    }
    // The caller takes over destroying the frame; the emptied Routine's destructor then does
    // nothing.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}

    template <class W>
    struct Waiter {
        detail::RoutineState* state;
        W wait;
        bool await_ready() { return false; }
        bool await_suspend(std::coroutine_handle<>) { return Begin(*state, wait); }
        void await_resume() {}
    };
    static bool Begin(detail::RoutineState& s, const Seconds& w);
    static bool Begin(detail::RoutineState& s, const RealSeconds& w);
    static bool Begin(detail::RoutineState& s, const NextFrame& w);
    static bool Begin(detail::RoutineState& s, const EndOfFrame& w);
    static bool Begin(detail::RoutineState& s, const Until& w);
    static bool Begin(detail::RoutineState& s, const While& w);
    static bool Begin(detail::RoutineState& s, const std::shared_ptr<AsyncOperation>& w);
    static bool Begin(detail::RoutineState& s, Routine& nested);
    static bool Begin(detail::RoutineState& s, const RoutineHandle& other);

    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
