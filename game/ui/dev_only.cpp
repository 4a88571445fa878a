#include "game/ui/dev_only.h"

#include "engine/input/input.h"

namespace game {

void DevOnly::Created() {
    // Presence is fixed for a run, so once is enough.
    if (!engine::Input::KeyboardPresent()) gameObject()->SetActive(false);
}

}  // namespace game
