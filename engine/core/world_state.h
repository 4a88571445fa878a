#pragma once
// What belongs to one runtime rather than to the process: the single
// instances, shared counters and registries that game code reaches through
// static accessors (declared as PerWorld or PerScene statics). A fresh
// runtime, and so each test, starts clean; scene-long values start clean
// again whenever the runtime replaces its scenes.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class WorldState : public Subsystem {
public:
    // How long a value lasts: the whole run, or until the scenes are replaced.
    enum class Lifetime { Run, Scene };

    ~WorldState() override;

    // The current runtime's state, made on first use; null without a runtime.
    static WorldState* Current();

    // The value in slot `index`, made by `make()` on first use.
    template <class T, class Make>
    T& Slot(Lifetime lifetime, size_t index, Make&& make) {
        std::vector<std::unique_ptr<SlotBase>>& slots = lifetime == Lifetime::Run ? runSlots_ : sceneSlots_;
        if (index >= slots.size()) slots.resize(index + 1);
        std::unique_ptr<SlotBase>& s = slots[index];
        if (!s) s = std::make_unique<SlotOf<T>>(make());
        return static_cast<SlotOf<T>&>(*s).value;
    }
    // A slot index no other value of that lifetime uses (the same in every runtime).
    static size_t NewSlotIndex(Lifetime lifetime);

    // The runtime has torn its old scenes down and is about to make the new
    // one: scene-long values go back to their declared values.
    void ScenesReplaced();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct SlotOf : SlotBase {
        explicit SlotOf(T v) : value(std::move(v)) {}
        T value;
    };
    static void Drop(std::vector<std::unique_ptr<SlotBase>>& slots);
    std::vector<std::unique_ptr<SlotBase>> runSlots_;
    std::vector<std::unique_ptr<SlotBase>> sceneSlots_;
};

}  // namespace engine
