#include "game/tutorial/drag_tutorial.h"

#include "game/core/scriptable_values.h"
#include "game/player/input.h"

namespace game {

void DragTutorial::Started() {
    gameObject()->SetActive(true);
    if (input) input->OnTouch().Add(this, &DragTutorial::Touch);
}

void DragTutorial::Touch(bool down) {
    if (!down) return;
    if (input) input->OnTouch().Remove(this, &DragTutorial::Touch);
    if (gameStart) gameStart->Invoke();
    gameObject()->SetActive(false);
}

void DragTutorial::Fields(engine::FieldVisitor& v) {
    v.Field("input", input);
    v.Field("gameStart", gameStart);
}

}  // namespace game
