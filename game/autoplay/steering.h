#pragma once
// Walks the player to a world point with nothing but a finger on the
// joystick: paths on the baked navigation mesh, drags towards each next
// corner as seen from the camera, lifts on arrival, and works itself loose
// when the player stops making headway (lift, sidestep, path again).
#include <cstdint>
#include <vector>

#include "engine/math/types.h"
#include "engine/nav/nav_mesh.h"

namespace engine {
class Transform;
}

namespace game {

class Finger;

class Steering {
public:
    enum class State { Idle, Walking, Arrived, Unreachable };

    explicit Steering(Finger& finger);

    // Starts a walk; the finger goes down on the next Update.
    void WalkTo(engine::Vector3 target, float tolerance = 0.3f);
    // Lifts the finger and forgets the walk.
    void Stop();
    // Puts the finger down without dragging (the player stays put), to be
    // lifted by Stop: a touch and a release where the player stands.
    void Touch();

    // Once a frame, before the frame runs: `position` is the player's feet,
    // `camera` the view the joystick is read against (null: the world axes).
    State Update(engine::Vector3 position, const engine::Transform* camera, float dt);

    State Status() const { return state_; }
    // The finger it steers with, for goals that tap the screen.
    Finger& GetFinger() { return finger_; }
    engine::Vector3 Target() const { return target_; }
    const std::vector<engine::Vector3>& Corners() const { return corners_; }
    // Seconds, over every walk, the player spent without headway before
    // being worked loose.
    float Stuck() const { return stuck_; }
    int Unsticks() const { return unsticks_; }

    // The drag on screen (up is +y) that makes a joystick read through
    // `camera` steer along the ground direction `world`; unnormalised.
    static engine::Vector2 ScreenDirection(engine::Vector3 world, const engine::Transform* camera);

    // Tuning.
    float cornerReach = 0.2f;      // a corner this close counts as passed
    float slowRadius = 0.8f;       // eases off the stick this close to the target
    float minDeflection = 0.4f;    // stays clear of the joystick's dead zone
    float stallSeconds = 0.6f;     // this long without headway is stuck
    float headway = 0.15f;         // metres that count as headway
    float sidestepSeconds = 0.4f;  // the sideways drag that works the player loose
    // Held this close to the end of a path that stops short of the target,
    // the player is as near as it gets (bodies stop short of mesh edges).
    float endSlack = 0.75f;

private:
    void Repath(engine::Vector3 from);
    void Steer(engine::Vector3 direction, float deflection, const engine::Transform* camera);

    Finger& finger_;
    State state_ = State::Idle;
    engine::Vector3 target_{0.f};
    float tolerance_ = 0.3f;
    std::vector<engine::Vector3> corners_;
    engine::NavPath path_;  // the last query, kept for its capacity
    size_t next_ = 0;
    bool partial_ = false;
    bool needPath_ = true;
    // Headway is measured from here; the clock runs while it is not left.
    engine::Vector3 anchor_{0.f};
    float stalled_ = 0.f;
    float sidestep_ = 0.f;
    engine::Vector3 sideways_{0.f};
    int liftFrames_ = 0;
    float stuck_ = 0.f;
    int unsticks_ = 0;
};

}  // namespace game
