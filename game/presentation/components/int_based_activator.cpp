#include "game/presentation/components/int_based_activator.h"

#include "game/core/scriptable_values.h"

namespace game {

void IntBasedActivator::Created() {
    if (!level) return;
    UpdateVisual(level->Value());
    level->ValueChangeEvent.Add(this, &IntBasedActivator::UpdateVisual);
}

void IntBasedActivator::UpdateVisual(int value) {
    for (size_t i = 0; i < upgradeObjects.size(); ++i)
        if (engine::GameObject* o = upgradeObjects[i].get()) o->SetActive(value >= static_cast<int>(i));
}

}  // namespace game
