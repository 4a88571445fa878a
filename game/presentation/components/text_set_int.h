#pragma once
// Shows a shared whole number (plus an offset) on a label, kept up to date.
#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"
#include "engine/core/object.h"

namespace game {

class TextSet_int : public engine::Component {
public:
    ScriptableInt* target = nullptr;
    int offset = 0;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("offset", offset);
    }

private:
    void Show(int value);
};

}  // namespace game
