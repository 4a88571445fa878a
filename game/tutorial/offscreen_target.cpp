#include "game/tutorial/offscreen_target.h"

#include <algorithm>

#include "game/core/scriptable_values.h"

namespace game {

void OffscreenTarget::Enabled() {
    if (!list) return;
    const bool listed = std::any_of(list->Values.begin(), list->Values.end(),
                                    [this](const engine::Ref<engine::Transform>& r) { return r.get() == &transform(); });
    if (!listed) list->Add(&transform());
}

void OffscreenTarget::Disabled() {
    if (list) list->Remove(&transform());
}

void OffscreenTarget::Fields(engine::FieldVisitor& v) { v.Field("list", list); }

}  // namespace game
