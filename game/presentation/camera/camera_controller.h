#pragma once
// The camera rig: this object glides after a look position with critically
// damped smoothing while a child carrying the camera slides along its forward
// axis to zoom. The motion is integrated exactly over each frame, so it is the
// same at any frame rate.
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "game/core/interfaces.h"
#include "game/core/single_instance.h"

namespace game {

class CameraController : public engine::Component {
public:
    static inline SingleInstance<CameraController> Instance;

    float FollowSpeed = 0.3f;
    float ZoomTime = 0.5f;
    engine::Vector2 camZoom{-8.f, -14.f};
    engine::Ref<engine::Transform> zoomCam;

    // Look-position source; none leaves the rig standing.
    void SetPositionFunc(LookPosFunc Pos, bool CalculateOffset);
    const LookPosFunc& PosFunc() const { return live.posFunc; }
    void OverrideStartOffset(engine::Vector3 newOffset);
    engine::Vector3 StartOffset() const { return live.startOffset; }
    // Places the rig on its goal at once.
    void Snap();

    void SetZoomAmount(float Amount);
    // Back to 1 after `Duration` seconds; a later request restarts the timer.
    void SetZoomAmount(float Amount, float Duration);
    void ResetZoom() { live.targetZoom = 1.f; }
    float CurrentZoom() const { return live.currentZoom; }
    float TargetZoom() const { return live.targetZoom; }

    // Squared distance, in the ground plane, from the rig to its goal.
    float distanceFromTarget() const;
    void calcualteDistance() const;

    engine::Vector3 BasePosition() const { return live.basePosition; }
    engine::Vector3 Velocity() const { return live.velocity; }
    engine::Camera* MainCam() const { return live.mainCam.get(); }

    void Created() override;
    void Destroyed() override { Instance.Release(this); }
    void LateTick() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void PlaceZoomCam();

    struct Live {
        LookPosFunc posFunc;
        engine::Vector3 startOffset{0.f};
        engine::Vector3 velocity{0.f};
        engine::Ref<engine::Camera> mainCam;
        float currentZoom = 1.f;
        float targetZoom = 1.f;
        float zoomCurrentSpeed = 0.f;
        engine::Vector3 basePosition{0.f};
        // The goal and zoom target as last frame saw them: the path of a goal
        // is taken as straight between frames, and a jump (a new source, a new
        // zoom) as happening at the frame it is asked in.
        engine::Vector3 lastGoal{0.f};
        bool hasLastGoal = false;
        bool goalJumped = false;
        float lastTargetZoom = 1.f;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
