#pragma once
// How an animal wanders its area: random headings every few seconds,
// sometimes standing still, a sharp turn back when it strays outside, and a
// run away from danger that lasts until warnings stop coming.
#include "engine/anim/animator.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/stations/tank_calculator.h"

namespace game {

class IDamagable;

class AnimalMovement : public engine::Component {
public:
    // The visible model; the animal itself never turns.
    engine::Ref<engine::Transform> Graphics;
    float MoveSpeed = 2.5f;
    // Percent chance of standing still at each heading change.
    int StopChance = 20;
    engine::Vector2 RotateSpeedRange{1.f, 3.f};
    engine::Vector2 RandomiseDelayRange{1.5f, 3.5f};
    // Widest random deviation, in degrees, from the area's advice.
    float XMaxAngle = 180.f;
    engine::Ref<TankCalculator> Tank;

    float DirectionDelay() const;
    float RandomRotateSpeed() const;

    float RotateSpeed() const { return live.RotateSpeed; }
    float RotateSpeedMultiplier() const { return live.RotateSpeedMultiplier; }
    engine::Vector3 MoveDirection() const { return live.MoveDirection; }
    engine::Vector3 TargetMoveDirection() const { return live.TargetMoveDirection; }
    engine::Vector3 fleeDirection() const { return live.fleeDirection; }
    bool IsInTank() const { return live.IsInTank; }
    bool move() const { return live.move; }
    bool fleeing() const { return live.fleeing; }

    void SetTank(TankCalculator* tank);
    // Drops the pending heading change and picks one now.
    void ForceRandomise();
    void RandomiseDirection();
    void ResetRotationSpeed();
    void CalmDown();
    void OnHit(engine::Vector3 dir);

    void Created() override;
    void Enabled() override;
    void Tick() override;
    void PhysicsTick() override;

    static void Operations(engine::OperationTable& ops) {
        ops.Add("RandomiseDirection", &AnimalMovement::RandomiseDirection);
        ops.Add("ResetRotationSpeed", &AnimalMovement::ResetRotationSpeed);
        ops.Add("CalmDown", &AnimalMovement::CalmDown);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnDeath(IDamagable*);
    void SetSpeedParam(float value);

    struct Live {
        engine::Ref<engine::Animator> anim;
        float RotateSpeed = 1.f;
        float RotateSpeedMultiplier = 1.f;
        engine::Vector3 MoveDirection{0.f, 0.f, 1.f};
        engine::Vector3 TargetMoveDirection{0.f, 0.f, 1.f};
        engine::Vector3 fleeDirection{0.f};
        bool IsInTank = true;
        bool move = true;
        int speedHash = 0;
        bool fleeing = false;
    };
    engine::RuntimeOnly<Live> live;
};

}  // namespace game
