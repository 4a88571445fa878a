#pragma once
// Keeps facing a shared transform (signs that face the camera or player).
#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"
#include "engine/core/object.h"

namespace game {

class LookAtTransform : public engine::Component {
public:
    ScriptableTransform* target = nullptr;

    void Tick() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("target", target); }
};

}  // namespace game
