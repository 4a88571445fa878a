#include "game/items/waiting_line.h"

#include <algorithm>

#include "game/items/container.h"

namespace game {

void WaitingLine::Add(Container* c) {
    if (c && !Contains(c)) line_.emplace_back(c);
}

bool WaitingLine::Contains(const Container* c) const {
    return std::any_of(line_.begin(), line_.end(), [c](const engine::Ref<Container>& w) { return w.get() == c; });
}

void WaitingLine::Remove(const Container* c) {
    std::erase_if(line_, [c](const engine::Ref<Container>& w) { return !w || w.get() == c; });
}

Container* WaitingLine::TakeNext() {
    while (!line_.empty()) {
        engine::Ref<Container> next = line_.front();
        line_.erase(line_.begin());
        if (next && next->gameObject()->ActiveInHierarchy()) return next.get();
    }
    return nullptr;
}

}  // namespace game
