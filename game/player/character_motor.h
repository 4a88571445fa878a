#pragma once
// The physics-driven walker of the player: joystick drags become a
// camera-relative velocity, the edge guard keeps it on walkable ground, and
// the tag under its feet picks ground, water or air with their own speed,
// body settings and effects.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/lines.h"
#include "engine/render/particles.h"
#include "game/core/particle_pool.h"
#include "game/core/scriptable_values.h"

namespace game {

struct FootStateData {
    FootingState Type = FootingState::Ground;
    float SpeedMulti = 1.f;
    std::string ColliderTag;
    int AnimfootingIndex = 0;
    bool IsKinematic = false;
    float DesiredHeight = 0.f;
    // Effects are optional.
    engine::Ref<ParticlePool> ChangePS;
    engine::Ref<engine::ParticleSystem> ActivePS;
    engine::Ref<engine::TrailRenderer> trail;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", Type);
        v.Field("SpeedMulti", SpeedMulti);
        v.Field("ColliderTag", ColliderTag);
        v.Field("AnimfootingIndex", AnimfootingIndex);
        v.Field("IsKinematic", IsKinematic);
        v.Field("DesiredHeight", DesiredHeight);
        v.Field("ChangePS", ChangePS);
        v.Field("ActivePS", ActivePS);
        v.Field("trail", trail);
    }
};

// What moves a character: the player's motor and the walkers of customers and workers.
class ICharacterController {
public:
    virtual ~ICharacterController() = default;
    // Raised with true when a commanded move starts, false when it stops.
    virtual engine::Event<bool>& onMove() = 0;
    virtual void SetLockTarget(engine::Transform* target) = 0;
    virtual engine::Animator* Anim() = 0;
};

class CharacterMotor : public engine::Component, public ICharacterController {
public:
    engine::Ref<engine::Transform> graphics;
    ScriptableProperty<float> _moveSpeed;
    ScriptableFloat* Speedmultiplier = nullptr;
    float rotationSpeed = 10.f;
    std::vector<FootStateData> footdatas;
    int groundMask = -1;  // all layers
    Scriptable_FootingState* stateSwapEvent = nullptr;
    float radius = 0.5f;
    float stayOnGroundStep = 10.f;
    float stayOnGroundMaxAngle = 60.f;
    ScriptableTransform* camera_transform = nullptr;

    // --- ICharacterController ---
    engine::Event<bool>& onMove() override { return _onMove; }
    void SetLockTarget(engine::Transform* target) override {
        lockTarget = engine::Ref<engine::Transform>(target);
    }
    engine::Animator* Anim() override { return anim.get(); }

    // Input hooks.
    void OnTouch(bool Move);
    void Move(engine::Vector3 MoveDirection, float SpeedMultiplier);
    // Scripted moves: no input gate, no camera.
    void ForceMove(engine::Vector3 MoveDirection, float Multiplier);
    void SetCanMove(bool CanMove, bool CanGetInput);
    void SetFaceDirection(engine::Vector3 Direction);

    float MaxSpeed() const;
    engine::Transform* Graphic() const { return graphics.get(); }
    engine::Rigidbody* rb() const { return _rb.get(); }
    engine::Vector3 groundNormal() const { return _groundNormal; }
    float heighOffset() const { return _heighOffset; }
    FootingState CurrentState() const { return _currentState; }
    void SetCurrentState(FootingState s) { _currentState = s; }
    engine::Vector3 RawMovementDir() const { return _rawMovementDir; }
    void SetRawMovementDir(engine::Vector3 v) { _rawMovementDir = v; }

    bool CanMove() const { return canMove; }
    bool CanGetInput() const { return canGetInput; }
    engine::Vector3 MoveDirection() const { return moveDirection; }
    float Speed() const { return speed; }
    float TargetAnimSpeed() const { return targetAnimSpeed; }
    float CurrentAnimSpeed() const { return currentAnimSpeed; }
    float SpeedMult() const { return speedMult; }
    engine::Transform* LockTarget() const { return lockTarget.get(); }

    void Created() override;
    void Started() override;
    void PhysicsTick() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void SpeedMultiplierChanged(float value);
    engine::Vector3 GuardedVelocity() const;
    void Face(float dt);
    void FootingCheck();
    void EnterState(FootingState next);
    void FallGuard();
    const FootStateData* Data(FootingState s) const;

    std::map<FootingState, FootStateData> stateData;
    std::vector<FootingState> stateOrder;  // keys in authored order
    bool canMove = false;
    bool canGetInput = false;
    engine::Vector3 moveDirection{0.f};
    float speed = 0.f;
    engine::Ref<engine::Transform> lockTarget;
    engine::Vector3 _rawMovementDir{0.f};
    float speedMult = 1.f;
    FootingState _currentState = FootingState::Air;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Vector3 _groundNormal{0.f, 1.f, 0.f};
    float targetAnimSpeed = 0.f;
    float currentAnimSpeed = 0.f;
    int speedHash = 0;
    engine::Event<bool> _onMove;
    float _heighOffset = 0.f;
    // The multiplier we subscribed to, so we leave exactly that one.
    ScriptableFloat* _subscribedMultiplier = nullptr;
};

}  // namespace game
