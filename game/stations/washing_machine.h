#pragma once
// Washes the dirty dishes put into its stockpile, one at a time at a fixed
// rate, bubbling and running its animation while it has any.
#include "engine/anim/clip_player.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/particles.h"
#include "game/core/scriptable_values.h"
#include "game/items/item_hoarder.h"

namespace game {

class WashingMachine : public engine::Component {
public:
    engine::Ref<ItemHoarder> hoarder;
    // Seconds per washed item.
    ScriptableProperty<float> cleanRate;
    engine::Vector3 workerPos{0.f};
    engine::Ref<engine::ParticleSystem> bubblePs;
    engine::Ref<engine::ClipPlayer> workAnim;

    WashingMachine() { cleanRate.value = 1.5f; }

    engine::Vector3 StandPos() const { return transform().Position() + workerPos; }
    bool IsWorking() const { return isWorking; }
    // Time gathered towards the next washed item; kept when the pile is emptied from outside.
    float Timer() const { return timer; }
    int Washed() const { return washed; }

    void Started() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("hoarder", hoarder);
        v.Field("cleanRate", cleanRate);
        v.Field("workerPos", workerPos);
        v.Field("bubblePs", bubblePs);
        v.Field("workAnim", workAnim);
    }

private:
    void SetWorking(bool on);

    bool isWorking = false;
    float timer = 0.f;
    int washed = 0;
};

}  // namespace game
