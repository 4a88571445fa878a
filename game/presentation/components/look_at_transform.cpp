#include "game/presentation/components/look_at_transform.h"

#include "game/core/scriptable_values.h"

namespace game {

void LookAtTransform::Tick() {
    if (!target || !target->transform()) return;
    transform().LookAt(target->position(), engine::kUp);
}

}  // namespace game
