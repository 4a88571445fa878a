#pragma once
// An edge marker: sits on an ellipse inside the screen edge and turns towards
// a world object that is off screen; invisible while the object is on screen.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class UITargeter : public engine::Component {
public:
    engine::Ref<engine::Transform> rotator;
    engine::Ref<engine::RectTransform> parentCanvas;

    engine::Transform* target() const { return st.Get().target.get(); }
    engine::Vector2 CanvasSize() const { return st.Get().canvasSize; }
    float Alpha() const;

    void Activate(engine::Transform* target);
    void Deactive();
    // Places the marker for the target's position now (also every frame).
    void UpdateMarker();

    void Created() override;
    void LateTick() override { UpdateMarker(); }
    void Fields(engine::FieldVisitor& v) override;

    // Where a marker sits for a target at canvas point s (origin at the
    // centre), and its rotator's turn in degrees, on a W x H canvas.
    static engine::Vector3 EdgePoint(engine::Vector3 s, engine::Vector2 size);
    static float PointingAngle(engine::Vector3 s, engine::Vector3 p);

private:
    struct State {
        engine::Vector2 canvasSize{0.f};
        engine::Ref<engine::CanvasGroup> group;
        engine::Ref<engine::Camera> cam;
        engine::Ref<engine::Transform> target;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
