#include "game/presentation/camera/camera_controller.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/smoothing.h"
#include "engine/math/vector_ops.h"

namespace game {

void CameraController::Created() {
    Instance.Set(this);
    live.mainCam = engine::Ref<engine::Camera>(gameObject()->GetComponentInChildren<engine::Camera>());
    live.currentZoom = live.targetZoom = live.lastTargetZoom = 1.f;
    PlaceZoomCam();
}

void CameraController::SetPositionFunc(LookPosFunc Pos, bool CalculateOffset) {
    live.posFunc = std::move(Pos);
    if (!live.posFunc) return;
    if (CalculateOffset) {
        live.startOffset = transform().Position() - live.posFunc();
        // The rig stands on its new goal: nothing to glide towards.
        live.hasLastGoal = false;
    }
    live.goalJumped = true;
}

void CameraController::OverrideStartOffset(engine::Vector3 newOffset) {
    live.startOffset = newOffset;
    live.goalJumped = true;
}

void CameraController::Snap() {
    if (!live.posFunc) return;
    const engine::Vector3 goal = live.posFunc() + live.startOffset;
    transform().SetPosition(goal);
    live.velocity = engine::Vector3(0.f);
    live.lastGoal = goal;
    live.hasLastGoal = true;
    live.goalJumped = false;
}

void CameraController::SetZoomAmount(float Amount) {
    live.targetZoom = Amount;
}

void CameraController::SetZoomAmount(float Amount, float Duration) {
    live.targetZoom = Amount;
    CancelInvoke("ResetZoom");
    Invoke("ResetZoom", Duration);
}

float CameraController::distanceFromTarget() const {
    if (!live.posFunc) return 0.f;
    const engine::Vector3 d = transform().Position() - (live.posFunc() + live.startOffset);
    return d.x * d.x + d.z * d.z;
}

void CameraController::calcualteDistance() const {
    engine::Log::Infof("camera rig distance: {}", engine::math::Magnitude(transform().LocalPosition()));
}

void CameraController::LateTick() {
    const float dt = engine::Time::DeltaTime();
    if (live.posFunc) {
        const engine::Vector3 v = live.posFunc();
        live.basePosition = v;
        const engine::Vector3 goal = v + live.startOffset;
        if (!live.hasLastGoal) {
            live.lastGoal = goal;
            live.hasLastGoal = true;
        } else if (live.goalJumped) {
            // The jump happened now: until now the rig was heading for the old goal.
            engine::Vector3 held = live.lastGoal;
            transform().SetPosition(engine::math::SmoothFollow(transform().Position(), held, held,
                                                               live.velocity, FollowSpeed, dt));
            live.lastGoal = goal;
        } else {
            transform().SetPosition(engine::math::SmoothFollow(transform().Position(), live.lastGoal, goal,
                                                               live.velocity, FollowSpeed, dt));
            live.lastGoal = goal;
        }
        live.goalJumped = false;
    } else {
        live.hasLastGoal = false;
    }
    live.currentZoom = engine::math::SmoothFollow(live.currentZoom, live.lastTargetZoom, live.lastTargetZoom,
                                                  live.zoomCurrentSpeed, ZoomTime, dt);
    live.lastTargetZoom = live.targetZoom;
    PlaceZoomCam();
}

void CameraController::PlaceZoomCam() {
    engine::Transform* z = zoomCam.get();
    if (!z) return;
    const float d = camZoom.x + (camZoom.y - camZoom.x) * live.currentZoom;
    z->SetLocalPosition(engine::math::Rotate(z->LocalRotation(), engine::kForward) * d);
}

void CameraController::Fields(engine::FieldVisitor& v) {
    v.Field("FollowSpeed", FollowSpeed);
    v.Field("ZoomTime", ZoomTime);
    v.Field("camZoom", camZoom);
    v.Field("zoomCam", zoomCam);
}

void CameraController::Operations(engine::OperationTable& ops) {
    ops.Add("ResetZoom", &CameraController::ResetZoom);
    ops.Add("Snap", &CameraController::Snap);
}

}  // namespace game
