#pragma once
// Takes whatever a character carries, one item at a time, while it stands
// in the can's trigger; the exception types stay with the character. One
// character is served at a time; one that arrives meanwhile waits its turn
// while it stays inside (a worker standing at the can never re-enters).
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "game/items/waiting_line.h"

namespace game {

class Container;
class ItemType;

class TrashCan : public engine::Component {
public:
    float recycleRate = 0.15f;
    engine::Ref<engine::Transform> collectPoint;
    engine::Vector3 workerStandPos{0.f};
    std::vector<ItemType*> exceptionTypes;

    engine::Event<> TrashDispenceEvent;

    engine::Vector3 StandPos() const { return transform().Position() + workerStandPos; }
    const std::vector<ItemType*>& AllItems() const { return st.allItems; }
    bool IsDisposing() const { return st.currentPick.IsRunning(); }

    void RecycleItems(Container* container);

    void Created() override;
    void Started() override;
    void TriggerEntered(engine::Collider& other) override;
    void TriggerExited(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine Dispose(engine::Ref<Container> container);

    struct State {
        std::vector<ItemType*> allItems;
        engine::RoutineHandle currentPick;
        engine::Ref<Container> visitor;
        WaitingLine waiting;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
