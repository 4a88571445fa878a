/*
 * Runs a button's click and chooses the colour its graphic is tinted with. SetPressedLook only
 * records the pressed flag; the colour changes when ApplyTint next runs, which the layout pass
 * does for the buttons it visits. A button that is not interactable takes the disabled colour
 * whether pressed or not.
 */
#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_internal.h"

namespace engine {

void ClickBinding::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("operation", operation);
    v.Field("argument", argument);
}

void Button::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("onClick", clickBindings);
}

void Button::Operations(OperationTable& ops) {
    ops.Add("Click", &Button::Click);
    ops.Add("SetInteractable", &Button::SetInteractable);
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupStateOf(*gameObject()).interactable;
}

// Does not test IsInteractable(), so a disabled button still runs its calls when this is called
// directly; a caller that wants the gate checks it first.
void Button::Click() {
    // Authored calls first, then run-time listeners; a call that destroys the button stops the rest.
    Ref<Button> self(this);
    // The size is read again on each pass, so a binding appended by a call runs within the same
    // click.
    for (size_t i = 0; i < clickBindings.size() && self; ++i) {
        // Copy: a call may change the list.
        const ClickBinding b = clickBindings[i];
        Component* target = b.target.get();
        // A lost target costs only its own binding: the later ones and the listeners still run.
        if (!target) {
            Log::Errorf("Button '{}': click binding {} has no target", Name(), i);
            continue;
        }
        if (!target->CallOperation(b.operation, b.argument))
            Log::Errorf("Button '{}': '{}' has no operation '{}'", Name(), target->Name(), b.operation);
    }
    if (self) onClick.Invoke();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return detail::Find<Graphic>(*gameObject());
}

void Button::SetPressedLook(bool pressed) {
    pressed_ = pressed;
}

void Button::ApplyTint() {
    // Writes the tint and leaves `color` alone, so the authored colour survives state changes.
    if (Graphic* g = TargetGraphic())
        g->tint = !IsInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
