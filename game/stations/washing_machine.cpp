#include "game/stations/washing_machine.h"

#include "engine/core/time.h"
#include "game/core/interfaces.h"

namespace game {

void WashingMachine::Started() {
    AITaskData::SetWashStationPos(StandPos());
}

void WashingMachine::Tick() {
    ItemHoarder* h = hoarder.get();
    if (!h || h->ItemCount() < 1) {
        // Emptied from outside: nothing left to wash, so no bubbles either.
        SetWorking(false);
        return;
    }
    SetWorking(true);
    timer += engine::Time::DeltaTime();
    if (timer < cleanRate.Value()) return;
    timer = 0.f;
    h->UseItem();
    ++washed;
    if (h->ItemCount() < 1) SetWorking(false);
}

void WashingMachine::SetWorking(bool on) {
    if (on == isWorking) return;
    isWorking = on;
    if (on) {
        if (bubblePs) bubblePs->Play(true);
        if (workAnim) workAnim->Play();
    } else {
        if (bubblePs) bubblePs->Stop(true);
        if (workAnim) workAnim->Stop();
    }
}

}  // namespace game
