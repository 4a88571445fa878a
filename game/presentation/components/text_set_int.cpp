#include "game/presentation/components/text_set_int.h"

#include <string>

#include "engine/ui/text.h"
#include "engine/ui/world_label.h"
#include "game/core/scriptable_values.h"

namespace game {

void TextSet_int::Created() {
    if (!target) return;
    Show(target->Value());
    target->ValueChangeEvent.Add(this, &TextSet_int::Show);
}

// A screen label or one in the world, whichever the object has.
void TextSet_int::Show(int value) {
    const std::string s = std::to_string(value + offset);
    if (auto* t = GetComponent<engine::Text>()) t->SetText(s);
    else if (auto* l = GetComponent<engine::WorldLabel>()) l->text = s;
}

}  // namespace game
