/*
 * Places the camera before aiming it, since LookAt works from the current position; without a
 * target the last pose stays.
 */
#include "game/presentation/camera/camera_follow.h"

namespace game {

void CameraFollow::LateTick() {
    if (!target || !target->transform()) return;
    engine::Vector3 p = target->transform()->Position();
    transform().SetPosition(p + offset);
    transform().LookAt(p + lookOffset);
}

}  // namespace game
