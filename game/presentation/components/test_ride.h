#pragma once
// A development vehicle driven by the joystick: it moves while drags come
// in and stops on every touch and release. Placed in a world it is parked
// (disabled) and `Ride` hands it the joystick while someone is on board.
#include "engine/core/fields.h"
#include "game/player/input.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"
#include "engine/math/types.h"

namespace game {

class TestRide : public engine::Component {
public:
    float Speed = 5.f;
    InputProvider* inputProvider = nullptr;
    engine::Vector3 MovementDirection{0.f};

    void OnTouch(bool) { MovementDirection = engine::Vector3(0.f); }
    // Parked again it forgets the drag it had, so it never rolls on by itself.
    void Ride(bool riding) {
        MovementDirection = engine::Vector3(0.f);
        SetEnabled(riding);
    }
    static void Operations(engine::OperationTable& ops) { ops.Add("Ride", &TestRide::Ride); }
    void OnDrag(engine::Vector3 Direction, float power) { MovementDirection = Direction * power; }

    void Created() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("Speed", Speed);
        v.Field("inputProvider", inputProvider);
    }
};

}  // namespace game
