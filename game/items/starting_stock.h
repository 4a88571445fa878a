#pragma once
// Puts models into the stockpile on its object when the world starts: a
// delivery point that is full before any delivery has come.
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace game {

class StartingStock : public engine::Component {
public:
    // Up to the stockpile's capacity.
    int count = 0;

    void Started() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("count", count); }
};

}  // namespace game
