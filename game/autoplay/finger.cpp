#include "game/autoplay/finger.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace game {

Finger::Finger(engine::Input& input, float reach) : input_(input), reach_(std::max(reach, 1.f)) {}

void Finger::SetReach(float reach) {
    reach_ = std::max(reach, 1.f);
}

void Finger::Press(engine::Vector2 point) {
    if (down_) Lift();
    down_ = true;
    press_ = at_ = point;
    input_.InjectPointer(engine::PointerAction::Down, point.x, point.y);
}

void Finger::Drag(engine::Vector2 direction, float deflection) {
    if (!down_) {
        Press(origin);
        return;
    }
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A NaN or zero direction rests the finger on the centre rather than
    // sending garbage positions to the joystick.
    engine::Vector2 next = press_;
    if (std::isfinite(len) && len > 0.f && std::isfinite(deflection)) {
        // Dividing by len makes the direction's own length irrelevant: with reach 100, direction
        // (3, 4) and deflection 0.5, len is 5, k is 10 and the finger rests 50 pixels from the
        // press, at (+30, +40).
        const float k = std::clamp(deflection, 0.f, 1.f) * reach_ / len;
        next = {press_.x + direction.x * k, press_.y + direction.y * k};
    }
    if (next.x == at_.x && next.y == at_.y) return;
    at_ = next;
    input_.InjectPointer(engine::PointerAction::Move, at_.x, at_.y);
}

void Finger::Lift() {
    if (!down_) return;
    down_ = false;
    input_.InjectPointer(engine::PointerAction::Up, at_.x, at_.y);
}

}  // namespace game
