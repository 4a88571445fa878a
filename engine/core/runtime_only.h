#pragma once
// A member that belongs to one running instance: a copy (a template copy, a
// copied asset) starts from the default value instead of sharing it, so the
// class keeps its implicit copy constructor. Moving moves; otherwise it is
// used as the T it holds. Group members whose defaults are not T{} in a
// struct with member initialisers and wrap the struct.
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
template <class T>
inline constexpr bool kWrapsByBase = std::is_class_v<T> && !std::is_final_v<T>;
}

template <class T, bool = detail::kWrapsByBase<T>>
class RuntimeOnly;

// Classes: derives from T, so T's members are reached as they are.
template <class T>
class RuntimeOnly<T, true> : public T {
public:
    RuntimeOnly() : T() {}
    RuntimeOnly(const T& v) : T(v) {}
    RuntimeOnly(T&& v) : T(std::move(v)) {}
    RuntimeOnly(const RuntimeOnly&) : T() {}
    RuntimeOnly(RuntimeOnly&&) = default;
    RuntimeOnly& operator=(const RuntimeOnly&) {
        static_cast<T&>(*this) = T();
        return *this;
    }
    RuntimeOnly& operator=(RuntimeOnly&&) = default;
    using T::operator=;
    ~RuntimeOnly() = default;

    T& Get() { return *this; }
    const T& Get() const { return *this; }
};

// Scalars and pointers: converts to a reference to the value.
template <class T>
class RuntimeOnly<T, false> {
public:
    RuntimeOnly() = default;
    RuntimeOnly(T v) : v_(std::move(v)) {}
    RuntimeOnly(const RuntimeOnly&) {}
    RuntimeOnly(RuntimeOnly&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : v_(std::move(o.v_)) {}
    RuntimeOnly& operator=(const RuntimeOnly&) {
        v_ = T{};
        return *this;
    }
    RuntimeOnly& operator=(RuntimeOnly&& o) noexcept(std::is_nothrow_move_assignable_v<T>) {
        v_ = std::move(o.v_);
        return *this;
    }
    RuntimeOnly& operator=(T v) {
        v_ = std::move(v);
        return *this;
    }

    // Spelt out: built-in compound assignment takes no converted left operand.
    template <class U>
    RuntimeOnly& operator+=(const U& u) {
        v_ += u;
        return *this;
    }
    template <class U>
    RuntimeOnly& operator-=(const U& u) {
        v_ -= u;
        return *this;
    }
    template <class U>
    RuntimeOnly& operator*=(const U& u) {
        v_ *= u;
        return *this;
    }
    template <class U>
    RuntimeOnly& operator/=(const U& u) {
        v_ /= u;
        return *this;
    }
    RuntimeOnly& operator++() {
        ++v_;
        return *this;
    }
    RuntimeOnly& operator--() {
        --v_;
        return *this;
    }
    T operator++(int) { return v_++; }
    T operator--(int) { return v_--; }

    operator T&() { return v_; }
    operator const T&() const { return v_; }
    T& Get() { return v_; }
    const T& Get() const { return v_; }
    T operator->() const requires std::is_pointer_v<T> { return v_; }
    decltype(auto) operator*() const requires std::is_pointer_v<T> { return *v_; }

private:
    T v_{};
};

}  // namespace engine
