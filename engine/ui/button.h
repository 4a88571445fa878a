#pragma once
// Buttons: a press on the button and a release over the same button is a
// click. A click calls the authored bindings by operation name, then raises
// `onClick` (listeners added at run time).
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/colour.h"

namespace engine {

class Graphic;

// An authored call: `operation` of `target` (see Component::CallOperation).
struct ClickBinding {
    Ref<Component> target;
    std::string operation;
    OpArg argument;
    void Fields(FieldVisitor& v);
};

class Button : public Component {
public:
    Event<> onClick;
    std::vector<ClickBinding> clickBindings;
    bool interactable = true;
    // The graphic tinted for the pressed and disabled looks; empty: the
    // Graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    Colour normalColor = Colour::White();
    Colour pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Colour disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Fields(FieldVisitor& v) override;
    static void Operations(OperationTable& ops);

    // Interactable here and in every canvas group above, and active.
    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    bool IsPressed() const { return pressed_; }
    // Runs the click now (bindings, then listeners), as a tap would.
    void Click();

    Graphic* TargetGraphic() const;
    // Called by the interface module each frame.
    void SetPressedLook(bool pressed);
    void ApplyTint();

private:
    bool pressed_ = false;
};

}  // namespace engine
