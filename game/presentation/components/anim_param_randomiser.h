#pragma once
// Gives its animator a random float parameter at creation, so a herd does
// not move in step. An animator forgets its parameters when hidden, so the
// drawn value is given again each time it shows: a pooled animal keeps its
// own look. Drawn from the looks' stream (`LooksRandom`).
#include <string>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace game {

class AnimParamRandomiser : public engine::Component {
public:
    std::string paramName;
    engine::Vector2 range{0.f, 1.f};

    void Created() override;
    void Enabled() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("paramName", paramName);
        v.Field("range", range);
    }

private:
    void Apply();

    engine::RuntimeOnly<float> drawn;
};

}  // namespace game
