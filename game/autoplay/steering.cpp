#include "game/autoplay/steering.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/quaternion_ops.h"
#include "engine/nav/nav_system.h"
#include "game/autoplay/finger.h"

namespace game {

namespace {

float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

const engine::NavMesh* CurrentMesh() {
    return engine::NavSystem::Get().Mesh();
}

}  // namespace

Steering::Steering(Finger& finger) : finger_(finger) {}

// The floor of 0.05 keeps a zero or negative tolerance from making arrival nearly impossible. The
// path waits for Update, which is given the player's position.
void Steering::WalkTo(engine::Vector3 target, float tolerance) {
    target_ = target;
    tolerance_ = std::max(tolerance, 0.05f);
    state_ = State::Walking;
    needPath_ = true;
    corners_.clear();
    next_ = 0;
    stalled_ = sidestep_ = 0.f;
    liftFrames_ = 0;
}

void Steering::Stop() {
    finger_.Lift();
    state_ = State::Idle;
    corners_.clear();
}

void Steering::Touch() {
    if (!finger_.Down()) finger_.Press(finger_.origin);
}

engine::Vector2 Steering::ScreenDirection(engine::Vector3 world, const engine::Transform* camera) {
    if (!camera) return {world.x, world.z};
    // The joystick's (x, y) becomes rotation * (x, 0, y), flattened: solve
    // for the drag whose flattened image is `world`, whatever the tilt.
    const engine::Quaternion q = camera->Rotation();
    const engine::Vector3 r = engine::math::Rotate(q, {1.f, 0.f, 0.f});
    const engine::Vector3 f = engine::math::Rotate(q, {0.f, 0.f, 1.f});
    // Cramer's rule on the flattened right and forward axes. With r = (0, 0, -1) and f = (1, 0,
    // 0), det is 1 and world (1, 0, 0) gives (0, 1), a drag straight up. det nears zero when the
    // camera looks straight down, where forward has no ground part.
    const float det = r.x * f.z - f.x * r.z;
    if (std::abs(det) < 1e-6f) return {world.x, world.z};
    return {(world.x * f.z - f.x * world.z) / det, (r.x * world.z - world.x * r.z) / det};
}

void Steering::Repath(engine::Vector3 from) {
    needPath_ = false;
    corners_.clear();
    next_ = 0;
    partial_ = false;
    const engine::NavMesh* mesh = CurrentMesh();
    if (!mesh) {
        // Nothing baked: straight at the target.
        corners_.push_back(target_);
        return;
    }
    engine::NavPath& path = path_;
    mesh->CalculatePath(from, target_, path);
    if (path.status == engine::PathStatus::Invalid || path.corners.empty()) {
        finger_.Lift();
        state_ = State::Unreachable;
        return;
    }
    corners_.assign(path.corners.begin(), path.corners.end());
    partial_ = path.status == engine::PathStatus::Partial;
    // The first corner is where the player stands.
    next_ = corners_.size() > 1 ? 1 : 0;
}

void Steering::Steer(engine::Vector3 direction, float deflection, const engine::Transform* camera) {
    if (!finger_.Down()) {
        // The press sets the joystick's centre; steering starts next frame.
        finger_.Press(finger_.origin);
        return;
    }
    finger_.Drag(ScreenDirection(direction, camera), deflection);
}

Steering::State Steering::Update(engine::Vector3 position, const engine::Transform* camera, float dt) {
    if (state_ != State::Walking) return state_;
    if (FlatDistance(position, target_) <= tolerance_) {
        finger_.Lift();
        state_ = State::Arrived;
        corners_.clear();
        return state_;
    }
    if (liftFrames_ > 0) {
        --liftFrames_;
        return state_;
    }
    if (needPath_) {
        Repath(position);
        if (state_ != State::Walking) return state_;
        anchor_ = position;
        stalled_ = 0.f;
    }

    // The sideways drag runs on its own timer and keeps moving anchor_, so it is not taken for a
    // stall. When it ends, the next Update plans again from wherever the player got to.
    if (sidestep_ > 0.f) {
        sidestep_ -= dt;
        if (sidestep_ <= 0.f) needPath_ = true;
        Steer(sideways_, 1.f, camera);
        anchor_ = position;
        return state_;
    }

    while (next_ + 1 < corners_.size() && FlatDistance(position, corners_[next_]) <= cornerReach) ++next_;
    // The loop stops at the last corner at the latest, so next_ stays a valid index; Repath leaves
    // at least one corner while walking.
    engine::Vector3 corner = corners_[next_];
    if (next_ + 1 >= corners_.size()) {
        if (partial_ || FlatDistance(corner, target_) > tolerance_) {
            if (FlatDistance(position, corner) <= cornerReach) {
                // At the nearest reachable point and still not there.
                finger_.Lift();
                state_ = State::Unreachable;
                return state_;
            }
        } else {
            corner = target_;
        }
    }

    if (FlatDistance(position, anchor_) >= headway) {
        anchor_ = position;
        stalled_ = 0.f;
    } else if (finger_.Down()) {
        stalled_ += dt;
        if (stalled_ >= stallSeconds) {
            stuck_ += stalled_;
            if (next_ + 1 >= corners_.size() && FlatDistance(corner, target_) > tolerance_ &&
                FlatDistance(position, corner) <= endSlack) {
                // Held at the end of a path that stops short of the target.
                finger_.Lift();
                state_ = State::Unreachable;
                return state_;
            }
            stalled_ = 0.f;
            ++unsticks_;
            // Lift for a frame, then drag across the heading, alternating sides.
            const engine::Vector3 ahead{corner.x - position.x, 0.f, corner.z - position.z};
            // The first attempt has side 1: heading (1, 0, 0) gives sideways (0, 0, 1), and the
            // second attempt gives (0, 0, -1).
            const float side = unsticks_ % 2 ? 1.f : -1.f;
            sideways_ = engine::Vector3(-ahead.z * side, 0.f, ahead.x * side);
            if (sideways_.x == 0.f && sideways_.z == 0.f) sideways_ = {side, 0.f, 0.f};
            sidestep_ = sidestepSeconds;
            finger_.Lift();
            // The lift needs a frame without a new press, so the next Update just counts this
            // down.
            liftFrames_ = 1;
            return state_;
        }
    }

    const engine::Vector3 ahead{corner.x - position.x, 0.f, corner.z - position.z};
    const float toTarget = FlatDistance(position, target_);
    // With slowRadius 0.8, a distance of 0.4 gives 0.5, while 0.2 would give 0.25 and is raised to
    // a minDeflection of 0.4.
    const float deflection = toTarget >= slowRadius ? 1.f : std::max(minDeflection, toTarget / slowRadius);
    Steer(ahead, deflection, camera);
    return state_;
}

}  // namespace game
