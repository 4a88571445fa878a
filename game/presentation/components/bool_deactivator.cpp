#include "game/presentation/components/bool_deactivator.h"

#include "game/core/scriptable_values.h"

namespace game {

void BoolDeactivator::Created() {
    // Owned by the component, not by its enabled spell: it must hear the
    // flag while its object is hidden.
    if (targetEvent) targetEvent->ValueChangeEvent.Add(this, &BoolDeactivator::Activate);
    gameObject()->SetActive(defaultActive);
}

}  // namespace game
