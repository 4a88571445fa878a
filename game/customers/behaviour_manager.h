#pragma once
// The root of a customer: runs its steps in order, then hides the customer,
// which sends it back to its pool.
#include <functional>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/core/pools.h"

namespace game {

class Behaviour;
class NavigationMovement;

class BehaviourManager : public PooledComponent {
public:
    using Callback = engine::InlineFunction<void(BehaviourManager*)>;
    // The first step starts this long after a spawn.
    static constexpr float kFirstStepDelay = 0.1f;

    std::vector<engine::Ref<Behaviour>> behaviours;

    BehaviourManager() { initialPoolSize = 1; }

    int CurrentBehaviourIndex() const { return run.currentBehaviourIndex; }
    Behaviour* CurrentBehaviour() const { return run.currentBehaviour.get(); }
    NavigationMovement* Motor() const { return run.motor.get(); }
    // Game seconds since this customer was handed out.
    double VisitAge() const;
    // The step a customer of this kind runs, of a class; none when it has none.
    template <class T>
    T* Step() const;

    // Called on a template: a customer from its pool at `pos`, started.
    BehaviourManager* Create(engine::Vector3 pos, Callback CheckInEvent, Callback FinishCallback);
    void StartBehaviour();
    void CallFinishEvent();
    void CallCheckInEvent();
    void SelectTask();

    void ObjectInitiated() override;
    void Disabled() override;
    void Tick() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    void TaskFinished();
    void Deactivate();

    struct Run {
        int currentBehaviourIndex = 0;
        engine::Ref<Behaviour> currentBehaviour;
        engine::Ref<NavigationMovement> motor;
        Callback FinishCallback;
        Callback checkInEvent;
        double startedAt = 0;
    };
    engine::RuntimeOnly<Run> run;
};

template <class T>
T* BehaviourManager::Step() const {
    for (auto& b : behaviours)
        if (T* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

}  // namespace game
