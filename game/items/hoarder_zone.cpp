#include "game/items/hoarder_zone.h"

namespace game {

void HoarderZone::Created() {
    hoarder = engine::Ref<ItemHoarder>(GetComponent<ItemHoarder>());
}

void HoarderZone::Disabled() {
    StopRoutine(currentPick);
    currentPick.Reset();
    current = engine::Ref<Container>();
    waiting.Clear();
}

void HoarderZone::TriggerEntered(engine::Collider& other) {
    if (Container* c = Container::Of(other)) Enter(c);
}

void HoarderZone::TriggerExited(engine::Collider& other) {
    if (Container* c = Container::Of(other)) Exit(c);
}

void HoarderZone::Enter(Container* c) {
    if (!c || !Serves(*c) || !IsActiveAndEnabled()) return;
    if (!currentPick.IsRunning()) {
        Start(c);
    } else if (c != current.get()) {
        waiting.Add(c);
    }
}

void HoarderZone::Exit(Container* c) {
    if (!c || !Serves(*c)) return;
    waiting.Remove(c);
    // Only the one being served hands over its turn; one that already left the
    // queue, or whose flow ended by itself, stops nobody else's.
    if (c != current.get()) return;
    StopRoutine(currentPick);
    currentPick.Reset();
    current = engine::Ref<Container>();
    if (Container* next = waiting.TakeNext()) Start(next);
}

engine::Routine HoarderZone::Flow(engine::Ref<Container> c) {
    while (true) {
        ItemHoarder* h = hoarder.get();
        // Both references are tested again after each wait, because either object may be destroyed
        // between beats.
        if (!c || !h || !Beat(*c, *h)) {
            FlowEnded();
            co_return;
        }
        co_await engine::Seconds{Rate()};
    }
}

void HoarderZone::FlowEnded() {
    current = engine::Ref<Container>();
    if (Container* next = waiting.TakeNext()) Start(next);
}

void HoarderZone::Start(Container* c) {
    current = engine::Ref<Container>(c);
    currentPick = StartRoutine(Flow(current));
}

}  // namespace game
