#pragma once
// A camera adjuster that keeps facing the camera's base as it turns.
#include "game/presentation/camera/camera_adjuster.h"

namespace game {

class CameraAdjuster_Update : public CameraAdjuster {
public:
    void Tick() override;
};

}  // namespace game
