#pragma once
// A first-in, first-out queue in one growing buffer: unlike std::deque it
// stops allocating once it has held its most, however long it cycles.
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

    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }

private:
    void Grow() {
        std::vector<T> bigger(items_.empty() ? 8 : items_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(items_[(head_ + i) % items_.size()]);
        items_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> items_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
