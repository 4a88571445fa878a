#include "engine/core/fast_forward.h"

#include <algorithm>
#include <cmath>

namespace engine {

FastForward::FastForward(double speed, float normalStep)
    : speed_(std::isfinite(speed) && speed > 0 ? speed : 1.0),
      step_(std::isfinite(normalStep) && normalStep > 0 ? normalStep : 0.f),
      maxFrames_(static_cast<int>(std::ceil(2 * speed_))) {
    if (step_ == 0.f) speed_ = 1.0;
}

FastForward::Frames FastForward::Next(float realDelta) {
    if (speed_ <= 1.0) return {1, static_cast<float>(realDelta * speed_)};
    carry_ += realDelta * speed_;
    // The small allowance keeps rounding from losing a step now and then.
    int count = static_cast<int>(std::floor(carry_ / step_ + 1e-6));
    if (count >= maxFrames_) {
        // Behind: what is left over is dropped, not caught up later.
        count = maxFrames_;
        carry_ = 0;
    } else {
        carry_ = std::max(0.0, carry_ - count * static_cast<double>(step_));
    }
    return {count, step_};
}

}  // namespace engine
