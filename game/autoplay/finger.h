#pragma once
// One synthetic finger on the screen: the bot's only way to play. Every
// press, drag and lift is queued through the input layer as a real touch
// would be, so the game sees it at the next frame and nothing else moves.
#include "engine/math/types.h"

namespace engine {
class Input;
}

namespace game {

class Finger {
public:
    // `reach` is the drag, in screen pixels, that deflects the joystick fully.
    Finger(engine::Input& input, float reach);

    // Puts the finger down at a screen point (pixels from the bottom-left).
    // A finger already down is lifted first.
    void Press(engine::Vector2 point);
    // Moves the finger from where it was pressed along a screen direction
    // (up is +y), `deflection` 0..1 of the full reach. Presses at `origin`
    // first when the finger is up; the joystick takes the press as its centre
    // on that frame, so the drag only steers from the next frame on.
    void Drag(engine::Vector2 direction, float deflection);
    void Lift();

    bool Down() const { return down_; }
    engine::Vector2 PressPoint() const { return press_; }
    engine::Vector2 Position() const { return at_; }
    float Reach() const { return reach_; }
    // The joystick's radius can change with the screen.
    void SetReach(float reach);

    // Where a press lands when a drag needs one.
    engine::Vector2 origin{270.f, 300.f};

private:
    engine::Input& input_;
    float reach_;
    bool down_ = false;
    engine::Vector2 press_{0.f};
    engine::Vector2 at_{0.f};
};

}  // namespace game
