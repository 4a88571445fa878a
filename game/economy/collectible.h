#pragma once
// A pooled interface icon that flies on a sideways arc across the canvas,
// growing or shrinking on the way, and reports its arrival with the amount
// it carries.
#include <functional>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "engine/math/types.h"
#include "game/core/pools.h"

namespace engine {
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

class Collectible : public PooledComponent {
public:
    // Raised whenever an icon is launched.
    engine::Event<> Created;
    engine::Ref<engine::Image> Icon;
    // Base flight time in seconds.
    float MoveTime = 0.6f;
    // Sideways bow of the arc, in canvas units (min, max).
    engine::Vector2 CurveRange{-150.f, 150.f};
    // Normalised time to progress along the arc.
    engine::AnimationCurve MoveCurve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    // Uniform scale at the start and at the end of the flight.
    engine::Vector2 SizeDelta{1.f, 1.f};

    Collectible() { initialPoolSize = 10; }

    // Called on the template: an icon under `Parent` flying from StartPos to
    // EndPos (its parent's local space), bowed sideways at random.
    Collectible* Create(engine::Transform* Parent, engine::Vector3 StartPos, engine::Vector3 EndPos,
                        int Amount, std::function<void(int)> CallBack, float startdelay, float delay);
    // The same through an explicit middle point, without a random bow.
    Collectible* Create(engine::Transform* Parent, engine::Vector3 StartPos, engine::Vector3 MidPos,
                        engine::Vector3 EndPos, int Amount, std::function<void(int)> CallBack,
                        float Startdelay, float Delay);

    void SetIcon(engine::Sprite* sprite);
    // Every flying frame, with normalised time.
    virtual void OnMove(float) {}

    bool IsMoving() const { return move; }
    // This flight's duration: MoveTime plus the extra delay given at launch.
    float FlightTime() const { return _MoveTime; }
    int Amount() const { return amount; }

    void Disabled() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Launch(engine::Transform* Parent, engine::Vector3 start, engine::Vector3 mid, engine::Vector3 end,
                int Amount, std::function<void(int)> cb, float startDelay, float delay);
    void Begin(float startDelay);
    engine::Routine WaitThenMove(float seconds);
    void ShowIcon(bool show);

    // One flight belongs to one instance.
    engine::RuntimeOnly<float> _MoveTime;
    engine::RuntimeOnly<engine::Vector3> EndPos;
    engine::RuntimeOnly<engine::Vector3> MidPos;
    engine::RuntimeOnly<engine::Vector3> StartPos;
    engine::RuntimeOnly<std::function<void(int)>> CallBack;
    engine::RuntimeOnly<float> time;
    engine::RuntimeOnly<int> amount;
    engine::RuntimeOnly<bool> move;
    engine::RuntimeOnly<engine::RoutineHandle> waiting;
};

}  // namespace game
