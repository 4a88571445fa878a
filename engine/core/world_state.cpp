#include "engine/core/world_state.h"

namespace engine {
namespace {
// The last lookup: accessors run often, and finding a module walks them all.
Runtime* g_cachedRuntime = nullptr;
WorldState* g_cachedState = nullptr;
size_t g_runSlotCount = 0;
size_t g_sceneSlotCount = 0;
}  // namespace

WorldState::~WorldState() {
    if (g_cachedState == this) {
        g_cachedState = nullptr;
        g_cachedRuntime = nullptr;
    }
    Drop(sceneSlots_);
    Drop(runSlots_);
}

void WorldState::Drop(std::vector<std::unique_ptr<SlotBase>>& slots) {
    // Later slots may have been made from earlier ones' values: undo in reverse.
    while (!slots.empty()) slots.pop_back();
}

WorldState* WorldState::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (rt != g_cachedRuntime) {
        g_cachedState = &rt->Module<WorldState>();
        g_cachedRuntime = rt;
    }
    return g_cachedState;
}

size_t WorldState::NewSlotIndex(Lifetime lifetime) {
    return lifetime == Lifetime::Run ? g_runSlotCount++ : g_sceneSlotCount++;
}

void WorldState::ScenesReplaced() {
    // Moved out first: a value's destructor may read other scene-long values,
    // which then are made afresh and dropped with the rest below.
    std::vector<std::unique_ptr<SlotBase>> old;
    old.swap(sceneSlots_);
    Drop(old);
    sceneSlots_.clear();
}

}  // namespace engine
