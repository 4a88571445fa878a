#pragma once
// A first-in, first-out queue in one growing buffer: unlike std::deque it
// stops allocating once it has held its most, however long it cycles.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RingQueue {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    T& front() { return items_[head_]; }
    const T& front() const { return items_[head_]; }
    // The i-th from the front.
    T& operator[](std::size_t i) { return items_[(head_ + i) % items_.size()]; }
    const T& operator[](std::size_t i) const { return items_[(head_ + i) % items_.size()]; }

    // Front to back.
    class const_iterator {
    public:
        const_iterator(const RingQueue* q, std::size_t i) : q_(q), i_(i) {}
        const T& operator*() const { return (*q_)[i_]; }
        const T* operator->() const { return &(*q_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return q_ == o.q_ && i_ == o.i_; }

    private:
        const RingQueue* q_;
        std::size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

    template <class... A>
    void emplace_back(A&&... args) {
        if (count_ == items_.size()) Grow();
        items_[(head_ + count_) % items_.size()] = T(std::forward<A>(args)...);
        ++count_;
    }
    void push_back(T value) { emplace_back(std::move(value)); }

    void pop_front() {
        items_[head_] = T{};  // let go of what it held
        head_ = (head_ + 1) % items_.size();
        --count_;
    }

    // Room for `n` without growing.
    void reserve(std::size_t n) {
        if (n > items_.size()) Grow(n);
    }

    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }

private:
    void Grow(std::size_t atLeast = 0) {
        std::vector<T> bigger(std::max(items_.empty() ? std::size_t{8} : items_.size() * 2, atLeast));
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(items_[(head_ + i) % items_.size()]);
        items_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> items_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
