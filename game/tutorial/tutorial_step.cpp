#include "game/tutorial/tutorial_step.h"

#include "game/tutorial/tutorial_manager.h"

namespace game {

void TutorialStep::PointerActivation(bool activate) {
    if (TutorialManager* m = TutorialManager::Instance) m->PointerActivation(activate);
}

}  // namespace game
