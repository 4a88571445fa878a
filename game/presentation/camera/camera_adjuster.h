#pragma once
// Turns its object to face the camera's base orientation (the shared
// "Camera_Base" transform), turned by a yaw offset: signs and labels that
// read straight on screen.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/core/scriptable_values.h"

namespace game {

class CameraAdjuster : public engine::Component {
public:
    static constexpr const char* kBaseName = "Camera_Base";

    float yRotOffset = 0.f;
    ScriptableTransform* target = nullptr;

    void faceToTarget();

    void Started() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("yRotOffset", yRotOffset); }
};

}  // namespace game
