#pragma once
// Keeps the camera above and behind the player at a fixed offset, looking at
// it: the view the portrait game is played in.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/core/scriptable_values.h"

namespace game {

class CameraFollow : public engine::Component {
public:
    ScriptableTransform* target = nullptr;
    engine::Vector3 offset{0.f, 12.f, -8.f};
    engine::Vector3 lookOffset{0.f, 1.f, 0.f};

    void LateTick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("offset", offset);
        v.Field("lookOffset", lookOffset);
    }
};

}  // namespace game
