#pragma once
// A copyable callable like std::function, that keeps callables of up to
// `Capacity` bytes inside itself. Per-item callbacks capture a few handles,
// which std::function would put on the heap for every flight.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 64>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>)
            if (f == nullptr) return;
        Emplace<D>(std::forward<F>(f));
    }

    InlineFunction(const InlineFunction& other) {
        if (other.ops_) other.ops_->copy(*this, other);
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops_) other.ops_->move(*this, other);
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) other.ops_->move(*this, other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const { return ops_->invoke(*this, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*invoke)(const InlineFunction&, Args&&...);
        void (*copy)(InlineFunction& to, const InlineFunction& from);
        void (*move)(InlineFunction& to, InlineFunction& from) noexcept;
        void (*destroy)(InlineFunction&) noexcept;
    };

    template <class D>
    static constexpr bool kInline = sizeof(D) <= Capacity && alignof(D) <= alignof(std::max_align_t) &&
                                    std::is_nothrow_move_constructible_v<D>;

    template <class D>
    D* Get() const {
        if constexpr (kInline<D>)
            return std::launder(reinterpret_cast<D*>(const_cast<unsigned char*>(storage_)));
        else
            return *std::launder(reinterpret_cast<D* const*>(storage_));
    }

    template <class D, class F>
    void Emplace(F&& f) {
        if constexpr (kInline<D>)
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        else
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));  // too big: the heap, as std::function
        ops_ = &kOps<D>;
    }

    template <class D>
    static constexpr Ops kOps{
        [](const InlineFunction& self, Args&&... args) -> R {
            return (*self.template Get<D>())(std::forward<Args>(args)...);
        },
        [](InlineFunction& to, const InlineFunction& from) { to.template Emplace<D>(*from.template Get<D>()); },
        [](InlineFunction& to, InlineFunction& from) noexcept {
            if constexpr (kInline<D>) {
                ::new (static_cast<void*>(to.storage_)) D(std::move(*from.template Get<D>()));
                from.template Get<D>()->~D();
            } else {
                ::new (static_cast<void*>(to.storage_)) D*(from.template Get<D>());
            }
            to.ops_ = from.ops_;
            from.ops_ = nullptr;
        },
        [](InlineFunction& self) noexcept {
            if constexpr (kInline<D>)
                self.template Get<D>()->~D();
            else
                delete self.template Get<D>();
        },
    };

    void Reset() noexcept {
        if (ops_) {
            const Ops* ops = ops_;
            ops_ = nullptr;
            ops->destroy(*this);
        }
    }

    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) unsigned char storage_[Capacity];
};

}  // namespace engine
