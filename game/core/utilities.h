#pragma once
// Weighted random picks that rotate through their entries, and a holder of
// stand points handed out in a shuffled rotation.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ring_queue.h"

namespace game {

struct ChanceItem {
    const void* value = nullptr;  // compared by identity
    float currentChance = 0.f;
};

class WeightedList {
public:
    static constexpr float chanceMultiplier = 0.5f;
    static constexpr float BaseChance = 10.f;

    std::vector<ChanceItem> items;
    std::vector<ChanceItem> StoredItems;

    int Count() const { return static_cast<int>(items.size()); }
    void AddItem(const void* value);
    void RemoveItem(const void* value);
    // Weighted pick among entries not in `exception`; none when nothing can be picked.
    const void* GetItem(const std::vector<const void*>* exception = nullptr);
    // The entry a roll in [0, total of the chances not excluded] lands on:
    // each entry owns [its start, its end), the top of the range belongs to
    // the last entry. -1 when nothing can be picked.
    int IndexAt(float roll, const std::vector<const void*>* exception = nullptr) const;
    void DecreaseChance(int index);

    template <class T>
    T* GetItemAs(const std::vector<const void*>* exception = nullptr) {
        return static_cast<T*>(const_cast<void*>(GetItem(exception)));
    }
};

class PointHolder : public engine::Component {
public:
    std::vector<engine::Vector3> localposes;
    // Handed out in turn, round and round: a ring, so turning it allocates nothing.
    engine::RingQueue<engine::Vector3> AvailablePoses;

    void Started() override;
    engine::Vector3 GetPos();
    void Fields(engine::FieldVisitor& v) override { v.Field("localposes", localposes); }
};

}  // namespace game

#include "engine/anim/state_behaviour.h"

namespace game {

// Blends its layer's weight to `targetWeight` over `duration` seconds of state time.
class WeightSet : public engine::StateMachineBehaviour {
public:
    float targetWeight = 1.f;
    float duration = 0.f;
    float stateLength = 0.f;
    float startWeight = 0.f;

    void OnStateEnter(engine::Animator& animator, const engine::StateInfo& info, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::StateInfo& info, int layer) override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("targetWeight", targetWeight);
        v.Field("duration", duration);
    }
};

}  // namespace game
