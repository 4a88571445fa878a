#pragma once
// An interaction zone with a fill timer: it runs up while a container
// stands in it, drains after it leaves, and fires when it completes.
#include "engine/anim/clip_player.h"
#include "engine/ui/graphic.h"
#include "game/items/interact_zone.h"

namespace game {

class InteractZone_timed : public InteractZone {
public:
    bool refill = false;
    engine::Ref<engine::ClipPlayer> timerAnim;
    engine::CallbackList OnTimerFinish;
    engine::Ref<engine::Image> FillBar;
    float OpenDuration = 1.f;

    float FillTimer() const { return fillTimer; }
    int TimeScale() const { return timeScale; }
    Container* Catcher() const { return catcher.get(); }

    void ForceReady();
    void SetFillBar(float fill);
    void Activate(bool active) override;

    void OnContainerEnter(Container& c) override;
    void OnContainerExit(Container& c) override;
    void Tick() override;

    static void Operations(engine::OperationTable& ops) {
        InteractZone::Operations(ops);
        ops.Add("ForceReady", &InteractZone_timed::ForceReady);
    }
    void Fields(engine::FieldVisitor& v) override;

private:
    void PlayClose();
    engine::RuntimeOnly<float> fillTimer;
    engine::RuntimeOnly<int> timeScale;
    engine::RuntimeOnly<engine::Ref<Container>> catcher;
};

}  // namespace game
