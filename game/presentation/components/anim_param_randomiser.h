#pragma once
// Gives its animator a random float parameter at creation, so a herd does
// not move in step.
#include <string>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace game {

class AnimParamRandomiser : public engine::Component {
public:
    std::string paramName;
    engine::Vector2 range{0.f, 1.f};

    void Created() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("paramName", paramName);
        v.Field("range", range);
    }
};

}  // namespace game
