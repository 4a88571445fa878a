#pragma once
// The trigger next to a stockpile that moves items one at a time between it
// and a character's container. It serves one container and remembers those
// waiting, in order; the next one is served when the first leaves.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "game/items/container.h"
#include "game/items/item_hoarder.h"
#include "game/items/waiting_line.h"

namespace game {

class HoarderZone : public engine::Component {
public:
    // Found on the same object at creation.
    engine::RuntimeOnly<engine::Ref<ItemHoarder>> hoarder;

    // The next one waiting, if any.
    Container* InQueue() const { return waiting.Front(); }
    Container* Serving() const { return currentPick.IsRunning() ? current.get() : nullptr; }

    void Enter(Container* c);
    void Exit(Container* c);

    void Created() override;
    void Disabled() override;
    void TriggerEntered(engine::Collider& other) override;
    void TriggerExited(engine::Collider& other) override;

protected:
    virtual bool Serves(const Container&) const { return true; }
    // One beat of the flow: moves at most one item; false ends the flow.
    virtual bool Beat(Container& c, ItemHoarder& h) = 0;
    // Seconds between two beats.
    virtual float Rate() const = 0;

private:
    engine::Routine Flow(engine::Ref<Container> c);
    // A flow that ended by itself: the waiting container goes next.
    void FlowEnded();
    void Start(Container* c);

    engine::RuntimeOnly<WaitingLine> waiting;
    engine::RuntimeOnly<engine::Ref<Container>> current;
    engine::RuntimeOnly<engine::RoutineHandle> currentPick;
};

}  // namespace game
