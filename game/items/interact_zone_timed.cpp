/*
 * Moves fillTimer on each tick by the frame time multiplied by timeScale, which is 1 after an
 * entry, -1 after an exit and 0 at rest. Reaching OpenDuration empties the bar and fires
 * OnTimerFinish; with refill the count then starts over, otherwise the zone rests until the next
 * entry or exit.
 */
#include "game/items/interact_zone_timed.h"

#include <algorithm>

#include "engine/core/time.h"
#include "game/items/container.h"

namespace game {

void InteractZone_timed::OnContainerEnter(Container& c) {
    InteractZone::OnContainerEnter(c);
    catcher = engine::Ref<Container>(&c);
    if (engine::ClipPlayer* a = timerAnim.get()) a->Play();
    timeScale = 1;
}

void InteractZone_timed::OnContainerExit(Container& c) {
    InteractZone::OnContainerExit(c);
    PlayClose();
    timeScale = -1;
}

void InteractZone_timed::PlayClose() {
    if (engine::ClipPlayer* a = timerAnim.get()) a->Play("EntranceTimer_Close");
}

void InteractZone_timed::Tick() {
    // std::clamp needs its upper bound to be no lower than its lower one, so a negative duration
    // is treated as zero.
    float duration = std::max(OpenDuration, 0.f);
    fillTimer = std::clamp(fillTimer + engine::Time::DeltaTime() * float(timeScale), 0.f, duration);
    SetFillBar(duration > 0.f ? fillTimer / duration : 1.f);
    // With a zero duration the first test holds on every tick, so timeScale is what keeps a
    // resting zone from firing.
    if (fillTimer >= duration && timeScale != 0) {
        fillTimer = 0.f;
        SetFillBar(0.f);
        OnTimerFinish.Invoke();
        if (!refill) {
            timeScale = 0;
            PlayClose();
        }
    }
}

void InteractZone_timed::ForceReady() {
    // Stops one frame short of full, so completion still comes from Tick while the timer is
    // running up.
    fillTimer = OpenDuration - engine::Time::DeltaTime();
}

void InteractZone_timed::SetFillBar(float fill) {
    if (engine::Image* bar = FillBar.get()) bar->fillAmount = fill;
}

void InteractZone_timed::Activate(bool active) {
    InteractZone::Activate(active);
    if (active) return;
    fillTimer = 0.f;
    SetFillBar(0.f);
    timeScale = 0;
}

void InteractZone_timed::Fields(engine::FieldVisitor& v) {
    InteractZone::Fields(v);
    v.Field("refill", refill);
    v.Field("timerAnim", timerAnim);
    OnTimerFinish.VisitField(v, "OnTimerFinish");
    v.Field("FillBar", FillBar);
    v.Field("OpenDuration", OpenDuration);
}

}  // namespace game
