#pragma once
// What belongs to one runtime rather than to the process: the single
// instances, shared counters and registries that game code reaches through
// static accessors (declared as PerWorld statics). A fresh runtime, and so
// each test, starts clean.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class WorldState : public Subsystem {
public:
    ~WorldState() override;

    // The current runtime's state, made on first use; null without a runtime.
    static WorldState* Current();

    // The value in slot `index`, made by `make()` on first use.
    template <class T, class Make>
    T& Slot(size_t index, Make&& make) {
        if (index >= slots_.size()) slots_.resize(index + 1);
        std::unique_ptr<SlotBase>& s = slots_[index];
        if (!s) s = std::make_unique<SlotOf<T>>(make());
        return static_cast<SlotOf<T>&>(*s).value;
    }
    // A slot index no other PerWorld uses (the same in every runtime).
    static size_t NewSlotIndex();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct SlotOf : SlotBase {
        explicit SlotOf(T v) : value(std::move(v)) {}
        T value;
    };
    std::vector<std::unique_ptr<SlotBase>> slots_;
};

}  // namespace engine
