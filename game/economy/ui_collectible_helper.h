#pragma once
// Lives on the interface canvas and launches money icons from points in the
// 3D world to interface elements, in canvas-local coordinates (origin at the
// screen centre, reference units).
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "game/core/single_instance.h"

namespace game {

class Collectible;

class UICollectibleHelper : public engine::Component {
public:
    // The world camera; the main camera when unset.
    engine::Ref<engine::Camera> Targetcam;

    static inline SingleInstance<UICollectibleHelper> Instance;
    // Shared with every caller, set when the helper starts and refreshed at
    // each launch (the screen may have been resized since).
    static inline engine::PerWorld<engine::Ref<engine::Camera>> cam;
    static inline engine::PerWorld<engine::Vector3> canvasPos{engine::Vector3(0.f)};
    static inline engine::PerWorld<engine::Vector3> canvasSize{engine::Vector3(1.f)};
    static inline engine::PerWorld<engine::Rect> canvasRect;
    static inline engine::PerWorld<engine::Ref<engine::Transform>> _transform;

    // Flies `uiItem` (a template) from the screen point of `worldPos` to the
    // interface element at world position `targetpos`. Without a canvas or a
    // camera nothing flies and the callback gets the amount at once.
    static Collectible* CollectUIItem(Collectible* uiItem, engine::Vector3 worldPos,
                                      engine::Vector3 targetpos, int amount,
                                      std::function<void(int)> callBack, float startDelay, float delay);
    // A world point to canvas-local coordinates through the camera; z is the
    // distance in front of it.
    static engine::Vector3 ProjectOnScreen(engine::Vector3 Worldpos);
    // The world (screen-pixel) position of an interface element to canvas-local coordinates.
    static engine::Vector3 TransformToCanvas(engine::Vector3 WorldPos);

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("Targetcam", Targetcam); }

private:
    // Reads the canvas and camera into the shared state; false without them.
    static bool Refresh();
};

}  // namespace game
