#include "engine/core/world_state.h"

namespace engine {
namespace {
// The last lookup: accessors run often, and finding a module walks them all.
Runtime* g_cachedRuntime = nullptr;
WorldState* g_cachedState = nullptr;
size_t g_slotCount = 0;
}  // namespace

WorldState::~WorldState() {
    if (g_cachedState == this) {
        g_cachedState = nullptr;
        g_cachedRuntime = nullptr;
    }
    // Later slots may have been made from earlier ones' values: undo in reverse.
    while (!slots_.empty()) slots_.pop_back();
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

size_t WorldState::NewSlotIndex() {
    return g_slotCount++;
}

}  // namespace engine
