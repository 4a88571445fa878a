#include "game/presentation/camera/cover_screen_call.h"

#include "game/presentation/camera/camera_cover.h"

namespace game {

void CoverScreenCall::Cover() {
    if (CameraCover* cover = CameraCover::Instance) cover->CoverScreen(Activate, Duration, MaxAlpha);
}

}  // namespace game
