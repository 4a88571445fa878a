#pragma once
// Characters waiting their turn at something that serves one at a time, in
// the order they came. A worker standing still never walks in again, so
// nobody may be pushed out of the line by one who came later.
#include <vector>

#include "engine/core/ref.h"

namespace game {

class Container;

class WaitingLine {
public:
    // Joins at the back unless already waiting.
    void Add(Container* c);
    bool Contains(const Container* c) const;
    // Leaves the line (and drops any that are gone).
    void Remove(const Container* c);
    // The first still there, taken off the line; null when none.
    Container* TakeNext();
    Container* Front() const { return line_.empty() ? nullptr : line_.front().get(); }
    bool Empty() const { return line_.empty(); }
    void Clear() { line_.clear(); }

private:
    std::vector<engine::Ref<Container>> line_;
};

}  // namespace game
