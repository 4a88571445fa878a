#pragma once
// Whether a spot on the ground is within the rectangle the camera shows around
// its look position.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/single_instance.h"
#include "game/presentation/camera/camera_controller.h"

namespace game {

class CameraFrustumCheck : public engine::Component {
public:
    static inline SingleInstance<CameraFrustumCheck> instance;

    engine::Vector3 offset{0.f};
    // Half extents of the visible ground: x along world x, y along world z.
    engine::Vector2 size{4.5f, 10.f};

    // True when a box of half extents `boxSize` around `pos` touches the
    // visible rectangle; heights do not matter. False without a rig.
    static bool IsInView(engine::Vector3 pos, engine::Vector2 boxSize);

    void Created() override;
    void Destroyed() override { instance.Release(this); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("offset", offset);
        v.Field("size", size);
    }

private:
    engine::RuntimeOnly<engine::Ref<CameraController>> controller;
};

}  // namespace game
