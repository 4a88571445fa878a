#include "game/presentation/camera/camera_adjuster_update.h"

namespace game {

void CameraAdjuster_Update::Tick() {
    faceToTarget();
}

}  // namespace game
